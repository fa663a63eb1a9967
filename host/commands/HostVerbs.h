#pragma once

#include "HostCommand.h"

#include <chrono>

class PluginInstance;
class PluginEditor;
class X11Window;

// What zunhost does for each verb. Each throws HostError with a one-line reason on failure and
// leaves no output file behind then.
class HostVerbs
{
public:
    static void describe(const HostCommand& command);
    static void render(const HostCommand& command);
    static void editor(const HostCommand& command);

    // Gives the instance (and its open editor and window) their idle calls for the given time, as a
    // host's user-interface thread does between its other work.
    static void pump(PluginInstance& instance, PluginEditor* editor, X11Window* window,
                     std::chrono::milliseconds duration);
};
