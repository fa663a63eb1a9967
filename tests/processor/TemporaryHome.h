#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

// Points HOME at a fresh folder for the life of the object and unsets XDG_CONFIG_HOME, so every
// processor a test builds reads and writes its settings file there and nowhere else.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const juce::File& folder() const { return home; }

    // Sets or (with an empty optional) unsets XDG_CONFIG_HOME until destruction.
    static void setConfigHome(const std::optional<std::string>& value);

private:
    juce::File home;
    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfigHome;
};
