/*
 * Points HOME at the inherited temporary folder and unsets XDG_CONFIG_HOME for the object's
 * lifetime, then restores each variable's saved value, or its absence, on destruction.
 */
#include "tests/support/TemporaryHome.h"

#include <cstdlib>

namespace
{
std::optional<std::string> readVariable(const char* name)
{
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

// An empty optional unsets the variable rather than setting it to an empty string.
void writeVariable(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}
} // namespace

// The base folder exists before the body runs, and both saved values are read before either
// variable is written.
TemporaryHome::TemporaryHome() : savedHome(readVariable("HOME")), savedConfigHome(readVariable("XDG_CONFIG_HOME"))
{
    writeVariable("HOME", path.string());
    setConfigHome(std::nullopt);
}

TemporaryHome::~TemporaryHome()
{
    writeVariable("HOME", savedHome);
    writeVariable("XDG_CONFIG_HOME", savedConfigHome);
}

void TemporaryHome::setConfigHome(const std::optional<std::string>& value)
{
    writeVariable("XDG_CONFIG_HOME", value);
}
