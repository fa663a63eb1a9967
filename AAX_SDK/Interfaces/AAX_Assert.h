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

#define AAX_ASSERT(condition)                                                                                          \
    ((condition) ? static_cast<void>(0)                                                                                \
                 : static_cast<void>(AAX_CHostServices::HandleAssertFailure(AAX::SourcePath(__FILE__), __LINE__,       \
                                                                            #condition, AAX_eAssertFlags_Log)))
