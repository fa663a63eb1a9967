#pragma once

#include "component/HostViewContainer.h"
#include "PluginInstance.h"

#include <AAX_IACFEffectGUI.h>

// The editor of an instance: the effect's GUI object, created with the effect's registered
// creation function and linked to the instance through the host. Its view goes into a host
// window with attach and leaves it with detach (or destruction), as when a user opens and closes
// the plug-in window.
class PluginEditor
{
public:
    // Throws HostError when the effect has no GUI or the GUI fails to initialise.
    explicit PluginEditor (PluginInstance& instance);
    ~PluginEditor();

    PluginEditor (const PluginEditor&) = delete;
    PluginEditor& operator= (const PluginEditor&) = delete;

    // The size the view asks for, in pixels (width, height); throws HostError when it gives none.
    std::pair<int, int> viewSize() const;

    void attach (ViewWindow& window);
    void detach();

    // The GUI's idle call; the host makes it regularly while the editor is open.
    void idle();

    bool isAttached() const noexcept  { return static_cast<bool> (container); }
    const HostViewContainer* viewContainer() const noexcept  { return container.get(); }

private:
    ComponentRef<AAX_IACFEffectGUI> gui;
    ComponentRef<HostViewContainer> container;
    bool initialised = false;
};
