// The library's assertions: a failed check is reported to the host (file, line, the expression as written,
// flags) and the code goes on.
#pragma once

#include "AAX_CHostServices.h"

#include <cstring>

namespace AAX
{
// The source path from the interface's top folder on, so reports do not depend on where the tree lies.
inline const char* SourcePath(const char* file)
{
    const char* found = nullptr;
    for (const char* p = std::strstr(file, "AAX_SDK/"); p != nullptr; p = std::strstr(p + 1, "AAX_SDK/"))
        found = p;
    return found != nullptr ? found : file;
}
} // namespace AAX

#define AAX_ASSERT(condition) AAX_ASSERT_REPORT(AAX::SourcePath(__FILE__), __LINE__, condition, #condition)

// For the checks hosts already know by a fixed source and line: the report names that place, whatever file
// of ours the check stands in, so a host's record of it stays the same.
#define AAX_ASSERT_AT(source, line, condition) AAX_ASSERT_REPORT(source, line, condition, #condition)

// The expression's text is taken where it is written, before macros such as NULL are expanded.
#define AAX_ASSERT_REPORT(source, line, condition, text)                                                               \
    ((condition)                                                                                                       \
         ? static_cast<void>(0)                                                                                        \
         : static_cast<void>(AAX_CHostServices::HandleAssertFailure(source, line, text, AAX_eAssertFlags_Log)))
