#pragma once

#include <stdexcept>
#include <string>

// A failure the host reports to its user as one line before it exits with a non-zero status.
class HostError : public std::runtime_error
{
public:
    explicit HostError(const std::string& message) : std::runtime_error(message) {}
};
