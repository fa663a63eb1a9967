// What the harnesses share: a private configuration folder, so no harness reads or writes the
// user's settings, and JUCE's message manager for the ones that build a processor.
#pragma once

#include <string>

namespace zunfuzz
{
// A fresh folder under the temporary folder, made the HOME and XDG_CONFIG_HOME of the process
// on the first call and removed when the process exits normally.
const std::string& configFolder();

// Creates JUCE's message manager on the first call; the fuzzing thread acts as the message
// thread. It lives to the end of the process, like the processors the harnesses keep.
void initialiseJuce();
} // namespace zunfuzz
