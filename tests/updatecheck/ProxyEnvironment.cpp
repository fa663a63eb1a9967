#include "ProxyEnvironment.h"

#include <cstdlib>

namespace
{
const char* const proxyVariables[] = { "http_proxy", "https_proxy", "all_proxy", "no_proxy",
                                       "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY" };
} // namespace

ProxyEnvironment::ProxyEnvironment(const std::vector<std::pair<std::string, std::string>>& variables)
{
    for (const char* name : proxyVariables)
    {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
    for (const auto& [name, value] : variables)
        ::setenv(name.c_str(), value.c_str(), 1);
}

ProxyEnvironment::~ProxyEnvironment()
{
    for (const auto& [name, value] : saved)
    {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}
