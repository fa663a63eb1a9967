#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder for one test or benchmark, removed with everything in it at the end, so that
// tests running in parallel processes never share a file.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }

    // The names of the entries directly inside the folder.
    std::vector<std::string> names() const;

    std::filesystem::path path;
};
