#pragma once

#include "PluginInstance.h"
#include "component/HostViewContainer.h"

#include <AAX_IACFEffectGUI.h>

#include <memory>
#include <vector>

// The editor of an instance: the effect's GUI object, created with the effect's registered
// creation function and linked to the instance through the host. Its view goes into a host
// window with attach and leaves it with detach (or destruction), as when a user opens and closes
// the plug-in window.
class PluginEditor
{
public:
    // Throws HostError when the effect has no GUI or the GUI fails to initialise.
    explicit PluginEditor(PluginInstance& instance);
    ~PluginEditor();

    PluginEditor(const PluginEditor&) = delete;
    PluginEditor& operator=(const PluginEditor&) = delete;

    // The size the view asks for, in pixels (width, height); throws HostError when it gives none.
    std::pair<int, int> viewSize() const;

    void attach(ViewWindow& window);
    void detach();

    // The GUI's idle call; the host makes it regularly while the editor is open.
    void idle();

    bool isAttached() const noexcept { return container != nullptr; }
    const HostViewContainer* viewContainer() const noexcept { return container.get(); }

private:
    ComponentRef<AAX_IACFEffectGUI> gui;
    std::unique_ptr<HostViewContainer> container;
    // Containers the view has left, freed once the GUI is gone: only then is nothing in the module
    // left that might still hold one.
    std::vector<std::unique_ptr<HostViewContainer>> leftContainers;
    bool initialised = false;
};
