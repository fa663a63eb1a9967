/*
 * Creates a uniquely named folder under the system's temporary directory, lists its direct entries
 * on request, and deletes it recursively on destruction.
 */
#include "tests/support/TemporaryFolder.h"

#include <stdexcept>

#include <stdlib.h>

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zun-test-XXXXXX").string();

    // mkdtemp fills in the trailing XXXXXX in place, so pattern names the created folder only on
    // success.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");

    path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TemporaryFolder::names() const
{
    std::vector<std::string> result;

    for (const auto& entry : std::filesystem::directory_iterator(path))
        result.push_back(entry.path().filename().string());

    return result;
}
