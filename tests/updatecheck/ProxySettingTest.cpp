#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LocalHttpServer.h"
#include "ProxyEnvironment.h"
#include "ScriptedResolver.h"
#include "updatecheck/CheckUpdates.h"
#include "updatecheck/ProxySetting.h"

namespace
{
using Kind = ProxySetting::Kind;

// Proxies as users write them, read as the network library reads them.
TEST(ProxySetting, ReadsAProxyAsTheNetworkLibraryDoes)
{
    struct Case
    {
        const char* text;
        Kind kind;
        const char* host;
        long port;
    };
    const Case cases[] = {
        { "proxy-a.test", Kind::http, "proxy-a.test", 1080 }, // no scheme: http, and port 1080
        { "proxy-c.test:1080", Kind::http, "proxy-c.test", 1080 },
        { "http://proxy-d.test", Kind::http, "proxy-d.test", 1080 },
        { "http://proxy-d.test:3128/", Kind::http, "proxy-d.test", 3128 },
        { "HTTP://proxy-d.test:8080", Kind::http, "proxy-d.test", 8080 },
        { "https://proxy-e.test", Kind::https, "proxy-e.test", 443 },
        { "user:secret@proxy-f.test:3128", Kind::http, "proxy-f.test", 3128 },
        { "http://us%40er:se%3Acret@proxy-f.test", Kind::http, "proxy-f.test", 1080 },
        { "http://proxy%2Dg.test", Kind::http, "proxy-g.test", 1080 },
        { "http://[::1]:3128", Kind::http, "::1", 3128 },
        { "[2001:db8::7]", Kind::http, "2001:db8::7", 1080 },
        { "192.0.2.7:8000", Kind::http, "192.0.2.7", 8000 },
        { "socks://proxy-h.test", Kind::socks4, "proxy-h.test", 1080 },
        { "socks4://proxy-h.test", Kind::socks4, "proxy-h.test", 1080 },
        { "socks4a://proxy-h.test:9050", Kind::socks4a, "proxy-h.test", 9050 },
        { "socks5://proxy-h.test", Kind::socks5, "proxy-h.test", 1080 },
        { "socks5h://proxy-h.test", Kind::socks5h, "proxy-h.test", 1080 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto proxy = ProxySetting::read(c.text);
        ASSERT_TRUE(proxy.has_value());
        EXPECT_EQ(proxy->kind, c.kind);
        EXPECT_EQ(proxy->host, c.host);
        EXPECT_EQ(proxy->port, c.port);
        EXPECT_EQ(proxy->targetLookedUpLocally(), c.kind == Kind::socks4 || c.kind == Kind::socks5);
    }

    // Schemes the library refuses for a proxy, also one it guesses from the name, and no proxy.
    for (const char* text : { "ftp://proxy-i.test", "gopher://proxy-i.test", "ftp.example.test", "", "http://" })
        EXPECT_FALSE(ProxySetting::read(text).has_value()) << text;
}

TEST(ProxySetting, TakesTheProxyFromTheEnvironmentAsTheNetworkLibraryDoes)
{
    using Variables = std::vector<std::pair<std::string, std::string>>;
    struct Case
    {
        const char* name;
        Variables variables;
        const char* scheme;
        const char* host;
        const char* proxy;
    };
    const Case cases[] = {
        { "the scheme's own", { { "https_proxy", "a" }, { "all_proxy", "z" } }, "https", "www.corvath.com", "a" },
        { "in capitals", { { "HTTPS_PROXY", "b" } }, "https", "www.corvath.com", "b" },
        { "set but empty counts as unset", { { "https_proxy", "" }, { "HTTPS_PROXY", "b" } }, "https", "x.test", "b" },
        { "another scheme's is not taken", { { "http_proxy", "c" } }, "https", "www.corvath.com", "" },
        { "http's own", { { "http_proxy", "c" } }, "http", "www.corvath.com", "c" },
        { "never HTTP_PROXY", { { "HTTP_PROXY", "d" } }, "http", "www.corvath.com", "" },
        { "then all_proxy", { { "all_proxy", "e" }, { "ALL_PROXY", "f" } }, "https", "www.corvath.com", "e" },
        { "then ALL_PROXY", { { "ALL_PROXY", "f" } }, "https", "www.corvath.com", "f" },
        { "no_proxy names the domain",
          { { "https_proxy", "a" }, { "no_proxy", "corvath.com" } },
          "https",
          "www.corvath.com",
          "" },
        { "NO_PROXY when no_proxy is unset",
          { { "https_proxy", "a" }, { "NO_PROXY", "corvath.com" } },
          "https",
          "www.corvath.com",
          "" },
        { "no_proxy before NO_PROXY",
          { { "https_proxy", "a" }, { "no_proxy", "x.test" }, { "NO_PROXY", "*" } },
          "https",
          "www.corvath.com",
          "a" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ProxyEnvironment environment(c.variables);
        EXPECT_EQ(ProxySetting::textFor(c.scheme, c.host), c.proxy);
    }
}

TEST(ProxySetting, ExemptsTheHostsNoProxyNames)
{
    struct Case
    {
        const char* host;
        const char* list;
        bool exempt;
    };
    const Case cases[] = {
        { "www.corvath.com", "*", true },
        { "www.corvath.com", "corvath.com", true },
        { "www.corvath.com", ".corvath.com", true },
        { "www.corvath.com", "corvath.com.", true },
        { "www.corvath.com.", "www.corvath.com", true },
        { "WWW.Corvath.com", "www.CORVATH.com", true },
        { "www.corvath.com", "other.test, corvath.com", true },
        { "www.corvath.com", "other.test corvath.com", true },
        { "www.corvath.com", "vath.com", false }, // a name ending alike is not in the domain
        { "www.corvath.com", "w.corvath.com", false },
        { "corvath.com", "www.corvath.com", false },
        { "www.corvath.com", "localhost,*", false }, // "*" names every host only alone
        { "10.1.2.3", "10.0.0.0/8", true },
        { "10.1.2.3", "10.1.2.3", true },
        { "10.1.2.3", "10.1.2.4", false },
        { "10.1.2.3", "10.1.0.0/24", false },
        { "10.1.2.3", "10.1", false },
        { "::1", "::1", true }, // an IPv6 host is matched as a name
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProxySetting::exempt(c.host, c.list), c.exempt) << c.host << " against " << c.list;
}

// However the proxy is written, the check looks up the name the network library connects to and
// hands its address over for the very port: the request reaches the proxy and no lookup of the
// library's own is attempted (the check would end with lookupByLibrary).
TEST(ProxySetting, EveryWayOfWritingAProxyReachesIt)
{
    LocalHttpServer proxy({ LocalHttpServer::reply(403, "") });
    const auto port = std::to_string(proxy.port());
    const ScriptedResolver::Scope names(ScriptedResolver::Script::answerLoopback);

    struct Case
    {
        std::string text;
        const char* authorization; // the header the proxy must see, if any
    };
    const Case cases[] = {
        { "proxy-b.test:" + port, nullptr },
        { "http://proxy-b.test:" + port, nullptr },
        { "HTTP://Proxy-B.Test:" + port + "/", nullptr },
        { "http://127.0.0.1:" + port, nullptr },
        { "user:secret@proxy-b.test:" + port, "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=" },
    };
    std::size_t requests = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ProxyEnvironment environment({ { "https_proxy", c.text } });

        const auto reply = CheckUpdates::fetchFeed("https://feed.example.test/version/corvath_zunmusic.xml");

        EXPECT_EQ(reply.ending, FeedDownload::Ending::failed);
        const auto heads = proxy.requestHeads();
        ASSERT_EQ(heads.size(), ++requests);
        EXPECT_THAT(heads.back(), testing::StartsWith("CONNECT feed.example.test:443 HTTP/1.1\r\n"));
        if (c.authorization != nullptr)
        {
            EXPECT_THAT(heads.back(), testing::HasSubstr(c.authorization));
        }
    }
}
} // namespace
