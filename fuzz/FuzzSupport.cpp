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
    // Made once and never destroyed, so the exit handler can still read the name.
    static const std::string* const folder = []
    {
        auto* made = new std::string((std::filesystem::temp_directory_path() / "zunfuzz.XXXXXX").string());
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
    (void) initialiser;
}
} // namespace zunfuzz
