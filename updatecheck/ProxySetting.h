#pragma once

#include <optional>
#include <string>

// The proxy a request goes through: chosen from the environment and read exactly as the network
// library chooses and reads it, so that the name the check looks up, and the port it hands the
// addresses over for, are the ones the library then connects to. A mismatch would leave the
// library to look the name up by itself, which nothing can cut short.
class ProxySetting
{
public:
    enum class Kind
    {
        http,
        https,
        socks4,
        socks4a,
        socks5,
        socks5h
    };

    struct Proxy
    {
        Kind kind = Kind::http;
        std::string host; // as the library looks it up: decoded, an IPv6 literal without brackets
        long port = 0;

        // Whether the library also looks the target's name up before it asks this proxy.
        bool targetLookedUpLocally() const { return kind == Kind::socks4 || kind == Kind::socks5; }
    };

    // The environment's proxy for a request of this scheme ("http" or "https") to this host, as
    // the library would take it: <scheme>_proxy (HTTPS_PROXY too, never HTTP_PROXY), then
    // all_proxy and ALL_PROXY, unless no_proxy (or NO_PROXY) names the host. Empty: no proxy.
    static std::string textFor(const std::string& scheme, const std::string& host);

    // A proxy written as the environment may write it: without a scheme it is http, without a
    // port 1080 (443 for https), with or without user info, a host name or an address (IPv6 in
    // brackets). Nothing when the library would refuse it.
    static std::optional<Proxy> read(const std::string& text);

    // Whether a no_proxy list names the host: "*" names every host; an entry names a host and the
    // hosts in its domain (leading and trailing dots aside); an address, or a network written
    // as address/bits, names a numeric IPv4 host within it.
    static bool exempt(const std::string& host, const std::string& noProxyList);
};
