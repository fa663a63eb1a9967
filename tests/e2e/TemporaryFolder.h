#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it when the test ends, so that tests
// running in parallel processes never share a file.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zunhost-test-XXXXXX").string();

        if (::mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary folder");

        path = pattern;
    }

    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
    }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    std::string file (const std::string& name) const  { return (path / name).string(); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;

        for (const auto& entry : std::filesystem::directory_iterator (path))
            result.push_back (entry.path().filename().string());

        return result;
    }

    std::filesystem::path path;
};
