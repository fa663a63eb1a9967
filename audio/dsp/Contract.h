#pragma once

#include <string_view>

namespace detail
{
// Reports a broken internal contract, a case that must never occur, by throwing
// std::runtime_error with the text "Unreachable code violation(<file>@<line>): <message>".
// `file` is the reporting source's name without folder or extension.
[[noreturn]] void contract_unreachable_impl(std::string_view message, const char* file, int line);
} // namespace detail
