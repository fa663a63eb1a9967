#include "FuzzSupport.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zunfuzz
{
namespace
{
void removeConfigFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(configFolder(), ignored);
}
} // namespace

const std::string& configFolder()
{
    // Made once and never destroyed, so the exit handler can still read the name. Memory-backed
    // storage where there is some: the settings file is saved with a sync on every input.
    static const std::string* const folder = [] {
        const auto base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
        auto* made = new std::string((base / "zunfuzz.XXXXXX").string());
        if (::mkdtemp(made->data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        ::setenv("HOME", made->c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", made->c_str(), 1);
        std::atexit(removeConfigFolder);
        return made;
    }();
    return *folder;
}

void initialiseJuce()
{
    configFolder();
    static const auto* const initialiser = new juce::ScopedJuceInitialiser_GUI;
    (void)initialiser;
}
} // namespace zunfuzz
