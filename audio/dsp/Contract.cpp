/*
 * Builds the error text from file, line and message and throws it. A null file name leaves that
 * part empty.
 */
#include "audio/dsp/Contract.h"

#include <stdexcept>
#include <string>

namespace detail
{
void contract_unreachable_impl(std::string_view message, const char* file, int line)
{
    std::string text = "Unreachable code violation(";
    text += file != nullptr ? file : "";
    text += "@";
    text += std::to_string(line);
    text += "): ";
    text += message;
    throw std::runtime_error(text);
}
} // namespace detail
