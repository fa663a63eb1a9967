/*
 * Creates an effect's GUI object through its registered creation procedure, initialises it with
 * the instance's host unknown, and moves its view between host windows through one live
 * HostViewContainer at a time. Each container the view leaves is kept, not freed, until the
 * destructor has released the GUI.
 */
#include "PluginEditor.h"

#include "HostError.h"

#include <AAX_Errors.h>
#include <AAX_IEffectGUI.h>
#include <AAX_UIDs.h>

#include <cmath>

PluginEditor::PluginEditor(PluginInstance& instance)
{
    const auto create = reinterpret_cast<AAX_CreateEffectGUIProc>(
        instance.module().effect().procPointer(kAAX_ProcPtrID_Create_EffectGUI));

    if (create == nullptr)
        throw HostError("the effect registered no editor");

    auto* created = create();
    gui = ComponentRef<AAX_IACFEffectGUI>::query(
        created != nullptr ? static_cast<AAX_IACFEffectGUI*>(created) : nullptr, IID_IAAXEffectGUIV1);

    if (!gui)
        throw HostError("the effect's editor creation function gave no GUI object");

    // Uninitialize runs here because a constructor that throws never reaches the destructor.
    if (const auto result = gui->Initialize(instance.hostUnknown()); result != AAX_SUCCESS)
    {
        gui->Uninitialize();
        throw HostError("the editor failed to initialise (result " + std::to_string(result) + ")");
    }

    initialised = true;
}

PluginEditor::~PluginEditor()
{
    // Detaching first stops the GUI using the container before it is uninitialised.
    detach();

    if (initialised)
        gui->Uninitialize();

    // A GUI the module keeps alive may still reach its containers: they stay, as the count would
    // have kept them.
    if (gui.reset() != 0)
        for (auto& left : leftContainers)
            static_cast<void>(left.release());
}

std::pair<int, int> PluginEditor::viewSize() const
{
    AAX_Point size;

    // A NaN size fails both comparisons and is refused, just as a size below 1 pixel is.
    if (gui->GetViewSize(&size) != AAX_SUCCESS || !(size.horz >= 1.0f && size.vert >= 1.0f))
        throw HostError("the editor gives no view size");

    return { static_cast<int>(std::lround(size.horz)), static_cast<int>(std::lround(size.vert)) };
}

void PluginEditor::attach(ViewWindow& window)
{
    detach();
    // Reserving now lets the push_back in a later detach, which the destructor also calls, go
    // ahead without allocating.
    leftContainers.reserve(leftContainers.size() + 1);
    container = std::make_unique<HostViewContainer>(window);
    gui->SetViewContainer(static_cast<AAX_IACFViewContainer_V3*>(container.get()));
}

void PluginEditor::detach()
{
    if (container == nullptr)
        return;

    // The GUI is told first and the window is cut off next, so any call that still reaches the
    // container finds no window.
    gui->SetViewContainer(nullptr);
    container->leaveWindow();
    leftContainers.push_back(std::move(container));
}

void PluginEditor::idle()
{
    gui->TimerWakeup();
}
