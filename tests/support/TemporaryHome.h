#pragma once

#include "tests/support/TemporaryFolder.h"

#include <optional>
#include <string>

// A fresh folder that HOME points at while the object lives, with XDG_CONFIG_HOME unset; both are
// restored afterwards. It is for what finds its per-user files by the production rule alone: the
// built module, and the tests of that rule. A processor in a test is given its settings folder instead.
class TemporaryHome : public TemporaryFolder
{
public:
    TemporaryHome();
    ~TemporaryHome();

    // Sets or (with an empty optional) unsets XDG_CONFIG_HOME until destruction.
    static void setConfigHome(const std::optional<std::string>& value);

private:
    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfigHome;
};
