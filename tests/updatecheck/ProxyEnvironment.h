#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The environment's proxy variables as a test sets them, for the life of the object: of all the
// variables the network library reads for a proxy (in either case), only those given are set.
// Every one of them is restored afterwards.
class ProxyEnvironment
{
public:
    explicit ProxyEnvironment(const std::vector<std::pair<std::string, std::string>>& variables);
    ~ProxyEnvironment();

    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
