/*
 * Picks the proxy text for a request from environment variables, skipping hosts that a no_proxy
 * list exempts, and turns such text into a kind, host and port. textFor calls exempt first, then
 * tries the scheme's variable, then all_proxy. read takes text such as textFor returns, parses it
 * through LibraryUrl and maps its scheme to a Kind. The helpers lower-case text, treat empty
 * variables as unset, match scheme names and test IPv4 networks.
 */
#include "updatecheck/ProxySetting.h"

#include "updatecheck/LibraryUrl.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace
{
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The library takes a variable that is set but empty for one that is not set.
const char* environment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::optional<ProxySetting::Kind> kindOfScheme(const std::string& scheme)
{
    using Kind = ProxySetting::Kind;
    if (scheme == "http")
        return Kind::http;
    if (scheme == "https")
        return Kind::https;
    if (scheme == "socks4" || scheme == "socks")
        return Kind::socks4;
    if (scheme == "socks4a")
        return Kind::socks4a;
    if (scheme == "socks5")
        return Kind::socks5;
    if (scheme == "socks5h")
        return Kind::socks5h;
    return std::nullopt;
}

// A numeric IPv4 host within the entry's address, or its network written as address/bits.
bool withinNetwork(const std::string& host, const std::string& entry)
{
    const auto slash = entry.find('/');
    // Without a slash, bits is 0 and substr(0, npos) keeps the whole entry, so the entry is
    // compared as a single address.
    const auto bits = slash == std::string::npos ? 0 : std::atoi(entry.c_str() + slash + 1);
    in_addr address {}, network {};
    if (bits < 0 || bits > 32 || ::inet_pton(AF_INET, host.c_str(), &address) != 1
        || ::inet_pton(AF_INET, entry.substr(0, slash).c_str(), &network) != 1)
        return false;
    // Bits 0 and 32 compare whole addresses. 0 is also what a missing slash yields, and shifting a
    // 32-bit value by 32 would be undefined.
    if (bits == 0 || bits == 32)
        return address.s_addr == network.s_addr;
    const auto mask = static_cast<std::uint32_t>(0xffffffffu << (32 - bits));
    return ((ntohl(address.s_addr) ^ ntohl(network.s_addr)) & mask) == 0;
}
} // namespace

bool ProxySetting::exempt(const std::string& host, const std::string& noProxyList)
{
    if (host.empty() || noProxyList.empty())
        return false;
    if (noProxyList == "*")
        return true;

    in_addr numeric {};
    const bool ipv4 = ::inet_pton(AF_INET, host.c_str(), &numeric) == 1;
    auto name = lowered(host);
    // Dropping a trailing dot lets "example.com." match "example.com". back() is reached only for
    // a non-empty host, as the check above guarantees.
    if (!ipv4 && name.back() == '.')
        name.pop_back();

    // Entries are separated by commas, blanks or both.
    std::size_t from = 0;
    while (from < noProxyList.size())
    {
        const auto start = noProxyList.find_first_not_of(" \t,", from);
        if (start == std::string::npos)
            break;
        // find_first_of gives npos for the last entry, so min clamps end to the list's length.
        const auto end = std::min(noProxyList.find_first_of(" \t,", start), noProxyList.size());
        auto entry = lowered(noProxyList.substr(start, end - start));
        // Moving from to end makes every pass advance, so the loop always finishes.
        from = end;

        if (ipv4)
        {
            if (withinNetwork(host, entry))
                return true;
            // A numeric host is only ever matched as an address or network, never by name suffix.
            continue;
        }
        if (!entry.empty() && entry.back() == '.')
            entry.pop_back();
        if (!entry.empty() && entry.front() == '.')
            entry.erase(0, 1);
        // A longer entry cannot match, and this check also keeps the subtraction below from
        // wrapping.
        if (entry.empty() || entry.size() > name.size())
            continue;
        if (entry.size() == name.size() ? entry == name
                                        : name.compare(name.size() - entry.size(), entry.size(), entry) == 0
                                              && name[name.size() - entry.size() - 1] == '.')
            return true;
    }
    return false;
}

std::string ProxySetting::textFor(const std::string& scheme, const std::string& host)
{
    const char* noProxy = environment("no_proxy");
    if (noProxy == nullptr)
        noProxy = environment("NO_PROXY");
    if (noProxy != nullptr && exempt(host, noProxy))
        return {};

    // The upper-case HTTP_PROXY is never read: a web server's environment may carry a client's
    // "Proxy:" header under that name.
    const auto name = lowered(scheme) + "_proxy";
    const char* proxy = environment(name);
    if (proxy == nullptr && name != "http_proxy")
    {
        auto upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        proxy = environment(upper);
    }
    if (proxy == nullptr)
        proxy = environment("all_proxy");
    if (proxy == nullptr)
        proxy = environment("ALL_PROXY");
    // An empty string means no proxy.
    return proxy != nullptr ? proxy : "";
}

std::optional<ProxySetting::Proxy> ProxySetting::read(const std::string& text)
{
    // The library's own reading: any scheme is taken apart, a missing one is guessed (http, or
    // another protocol's for a name that starts like one, which it then refuses as a proxy).
    const auto url = LibraryUrl::read(text, CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME);
    const auto scheme = url ? url->part(CURLUPART_SCHEME) : std::nullopt;
    const auto host = url ? url->hostLookedUp(CURLU_URLDECODE) : std::nullopt;
    // A URL without a host, or with an empty one, is not taken as a proxy.
    if (!scheme || !host || host->empty())
        return std::nullopt;
    const auto kind = kindOfScheme(lowered(*scheme));
    if (!kind)
        return std::nullopt;

    Proxy proxy;
    proxy.kind = *kind;
    proxy.host = *host;
    const auto port = url->part(CURLUPART_PORT);
    proxy.port = port ? std::strtol(port->c_str(), nullptr, 10) : (proxy.kind == Kind::https ? 443 : 1080);
    return proxy;
}
