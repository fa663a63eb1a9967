#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "../processor/ProcessorFixture.h"
#include "../updatecheck/LocalHttpServer.h"
#include "../updatecheck/MakersServerStandIn.h"
#include "../updatecheck/ProxyEnvironment.h"
#include "../updatecheck/ScriptedResolver.h"

#include <algorithm>

namespace
{
// The editor's own check asks the maker's server over HTTPS. The network library sends such a
// request through the proxy named by https_proxy, so a stand-in proxy on 127.0.0.1 sees and
// holds the editor's real request, with no network and no change to the editor.
class ScopedHttpsProxy : public ProxyEnvironment
{
public:
    explicit ScopedHttpsProxy(const LocalHttpServer& proxy, const std::string& host = "127.0.0.1")
        : ProxyEnvironment({ { "https_proxy", "http://" + host + ":" + std::to_string(proxy.port()) } })
    {
    }
};

// What the proxy receives when the editor's check asks for the feed.
std::string feedTunnelRequest()
{
    return "CONNECT www.corvath.com:443 HTTP/1.1";
}

// What the editor's check must ask for.
const std::string feedAddress = "https://www.corvath.com/version/corvath_zunmusic.xml";

std::string feed(const std::string& root, const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + "><version>" + version
         + "</version><download_url>https://www.corvath.com/downloads/zunmusic</download_url></" + root + ">\n";
}

std::string ok(const std::string& body)
{
    return LocalHttpServer::reply(200, body);
}

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class EditorUpdateCheckTest : public ProcessorFixture
{
protected:
    // Opens the editor as the framework does when the host shows the plug-in's view.
    std::unique_ptr<juce::AudioProcessorEditor> openEditor() { return openEditor(*processor); }

    static std::unique_ptr<juce::AudioProcessorEditor> openEditor(CvZunMusicAudioProcessor& owner)
    {
        return std::unique_ptr<juce::AudioProcessorEditor>(owner.createEditorIfNeeded());
    }

    // One editor opened and closed on a fresh processor, which then holds the check's answer.
    std::unique_ptr<CvZunMusicAudioProcessor> processorAfterOneEditor() const
    {
        auto fresh = std::make_unique<CvZunMusicAudioProcessor>(settingsFolder());
        openEditor(*fresh).reset(); // closing waits for the check
        return fresh;
    }

    // Waits without a tight timer until the check has ended; false when the ceiling passes first.
    bool waitForTheCheck(std::chrono::seconds ceiling) const
    {
        const auto giveUp = Clock::now() + ceiling;
        while (!processor->updateCheckDone && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return processor->updateCheckDone;
    }
};

TEST_F(EditorUpdateCheckTest, OnlyTheFirstEditorOfAProcessorStartsACheck)
{
    LocalHttpServer proxy({ LocalHttpServer::reply(403, "") }); // refuses the tunnel at once
    ScopedHttpsProxy route(proxy);

    auto editor = openEditor();
    editor.reset(); // waits for the check

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
    EXPECT_EQ(proxy.requestLines(), std::vector<std::string> { feedTunnelRequest() });

    // Reopened: the check has ended, so no second one starts. Any worker would have been
    // joined by the time the editor is gone, so its request would be there.
    editor = openEditor();
    editor.reset();

    EXPECT_EQ(proxy.requestLines().size(), 1u);
}

// Through a proxy named by its host name, that name is looked up under the check's deadline, and
// the feed's host is left to the proxy.
TEST_F(EditorUpdateCheckTest, ANamedProxyIsLookedUpAndTheFeedsHostIsNot)
{
    LocalHttpServer proxy({ LocalHttpServer::reply(403, "") });
    ScopedHttpsProxy route(proxy, "proxy.example.test");
    const ScriptedResolver::Scope resolver(ScriptedResolver::Script::answerLoopback);
    const auto before = ScriptedResolver::hostsAsked().size();

    openEditor().reset();

    EXPECT_EQ(proxy.requestLines(), std::vector<std::string> { feedTunnelRequest() });
    const auto hosts = ScriptedResolver::hostsAsked();
    EXPECT_EQ(std::vector<std::string>(hosts.begin() + static_cast<std::ptrdiff_t>(before), hosts.end()),
              std::vector<std::string> { "proxy.example.test" });
}

TEST_F(EditorUpdateCheckTest, ClosingTheEditorWhileTheCheckIsConnectingWaitsForIt)
{
    LocalHttpServer proxy(LocalHttpServer::Behaviour::neverAnswer);
    ScopedHttpsProxy route(proxy);

    auto editor = openEditor();

    // The request has reached the proxy, which will never open the tunnel: the check is
    // connecting until its time-out.
    ASSERT_TRUE(proxy.waitForRequests(1, 4000));
    EXPECT_FALSE(processor->updateCheckDone);

    editor.reset();

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
}

// A proxy that refused the tunnel with a body without end once held the check, and the host's
// thread closing the editor, for ever. Closing now returns: the check stops reading at its cap.
TEST_F(EditorUpdateCheckTest, ClosingTheEditorWhileAProxySendsARefusalWithoutEndReturns)
{
    LocalHttpServer proxy(LocalHttpServer::StreamedReply {
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
        "Content-Length: 1000000000000\r\n\r\n",
        [](size_t) { return std::string(16384, 'x'); }, std::chrono::milliseconds(0) });
    ScopedHttpsProxy route(proxy);

    openEditor().reset(); // waits for the check

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
    EXPECT_EQ(proxy.requestLines(), std::vector<std::string> { feedTunnelRequest() });
}

//==============================================================================
// The request the editor's own check makes, seen by the server in the maker's place: a GET of
// the feed's path on the maker's host, whose answer is judged by the editor's product tag and
// running version.
TEST_F(EditorUpdateCheckTest, AsksTheMakersServerForTheFeedAndJudgesItByTheProductAndVersion)
{
    struct Case
    {
        const char* name;
        std::string reply;
        bool available;
    };
    const Case cases[] = {
        { "a newer version of this product", ok(feed("corvath_zunmusic", "1.0.3")), true },
        { "the running version", ok(feed("corvath_zunmusic", "1.0.2")), false },
        { "a newer version of another product", ok(feed("corvath_zunmusik", "1.0.3")), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LocalHttpServer server({ c.reply });
        MakersServerStandIn makersServer(server);

        const auto checked = processorAfterOneEditor();

        EXPECT_EQ(makersServer.requestedAddresses(), std::vector<std::string> { feedAddress });
        const auto heads = server.requestHeads();
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_THAT(heads[0], testing::StartsWith("GET /version/corvath_zunmusic.xml HTTP/1.1\r\n"));
        EXPECT_THAT(heads[0], testing::HasSubstr("\r\nHost: www.corvath.com\r\n"));
        EXPECT_TRUE(checked->updateCheckDone);
        EXPECT_EQ(checked->updateAvailable, c.available);
    }
}

TEST_F(EditorUpdateCheckTest, FollowsFiveRedirectsButNotASixth)
{
    for (int redirects : { 5, 6 })
    {
        SCOPED_TRACE(testing::Message() << redirects << " redirects");
        std::vector<std::string> replies;
        for (int hop = 1; hop <= redirects; ++hop)
            replies.push_back(LocalHttpServer::reply(302, "", "Location: /hop" + std::to_string(hop) + ".xml\r\n"));
        replies.push_back(ok(feed("corvath_zunmusic", "1.0.3")));
        LocalHttpServer server(replies);
        MakersServerStandIn makersServer(server);

        const auto checked = processorAfterOneEditor();

        // The first request and five redirects followed, either way.
        const auto requests = server.requestLines();
        ASSERT_EQ(requests.size(), 6u);
        EXPECT_EQ(requests.back(), "GET /hop5.xml HTTP/1.1");
        EXPECT_TRUE(checked->updateCheckDone);
        EXPECT_EQ(checked->updateAvailable, redirects == 5);
    }
}

// The bounds are loose on purpose: they tell the 5 s time-out from one twice as long or from
// none, and the time is reported.
TEST_F(EditorUpdateCheckTest, GivesUpOnASilentServerAfterTheFiveSecondTimeOut)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::neverAnswer);
    MakersServerStandIn makersServer(server);

    const auto start = Clock::now();
    auto editor = openEditor();
    ASSERT_TRUE(waitForTheCheck(std::chrono::seconds(60)));
    const auto elapsedMs = millisecondsSince(start);
    editor.reset();

    RecordProperty("elapsed_ms", std::to_string(elapsedMs));
    std::cout << "the check gave up on a silent server after " << elapsedMs << " ms\n";
    EXPECT_EQ(server.requestLines().size(), 1u);
    EXPECT_FALSE(processor->updateAvailable);
    EXPECT_GE(elapsedMs, 4000);
    EXPECT_LE(elapsedMs, 10000);
}

// A server that drips a newer version's feed at 200 bytes a second and never ends once held
// the check, and an editor being closed, for as long as it talked. The check now ends 15 s
// after it started, with no update.
TEST_F(EditorUpdateCheckTest, ClosingTheEditorWaitsNoLongerThanTheChecksDeadline)
{
    const std::string start = feed("corvath_zunmusic", "1.0.3");
    LocalHttpServer server(
        LocalHttpServer::StreamedReply { "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n",
                                         [start](size_t index) {
                                             const auto from = index * 20;
                                             return from < start.size() ? start.substr(from, 20) : std::string(20, ' ');
                                         },
                                         std::chrono::milliseconds(100) });
    MakersServerStandIn makersServer(server);

    const auto opened = Clock::now();
    auto editor = openEditor();
    ASSERT_TRUE(server.waitForRequests(1, 10000));
    editor.reset();
    const auto elapsedMs = millisecondsSince(opened);

    std::cout << "the editor closed " << elapsedMs << " ms after it opened\n";
    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
    EXPECT_GT(server.bytesSent(), start.size()); // the whole feed had arrived
    EXPECT_LT(elapsedMs, 25000);
}

// A name server that never answers once froze the host's thread closing the editor for 40 s: the
// network library's clean-up waited for its own lookup. The check gives the lookup up at the
// connection time-out, so the close waits at most the check's bound (15 s; here with as much again
// for a busy machine).
TEST_F(EditorUpdateCheckTest, ClosingTheEditorWhileTheNameLookupHangsWaitsNoLongerThanTheChecksBound)
{
    const ScriptedResolver::Scope stalled(ScriptedResolver::Script::neverAnswer);
    const auto asked = [] {
        const auto hosts = ScriptedResolver::hostsAsked();
        return std::count(hosts.begin(), hosts.end(), "www.corvath.com");
    };
    const auto before = asked();

    auto editor = openEditor();
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (asked() == before && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(asked(), before);

    const auto closing = Clock::now();
    editor.reset();
    const auto closeMs = millisecondsSince(closing);

    std::cout << "the editor closed " << closeMs << " ms into a lookup that never ends\n";
    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
    EXPECT_LT(closeMs, 30000);
}
} // namespace
