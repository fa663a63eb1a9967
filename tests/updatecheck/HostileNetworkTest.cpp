#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../processor/ProcessorFixture.h"
#include "EndingNames.h"
#include "LocalHttpServer.h"
#include "MakersServerStandIn.h"
#include "ProxyEnvironment.h"
#include "ScriptedResolver.h"
#include "updatecheck/CheckUpdates.h"
#include "updatecheck/FeedDownload.h"

namespace
{
using Ending = FeedDownload::Ending;

const std::string feedPath = "/version/corvath_zunmusic.xml";

// All one request of the check may read: 64 KiB of feed, 32 KiB of anything else and the byte
// past them that ends it.
constexpr std::size_t requestCap = 64 * 1024 + 32 * 1024 + 1;

// What a server could push into the system's buffers before the check stopped reading: far less
// than the hundreds of MB the check once took in.
constexpr std::size_t bufferedAtMost = std::size_t { 16 } << 20;

std::string newerFeed()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvath_zunmusic><version>1.0.3</version>"
           "<download_url>https://www.corvath.com/downloads/zunmusic</download_url></corvath_zunmusic>\n";
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// The head, then the same piece for ever, as fast as the client takes it.
LocalHttpServer::StreamedReply endless(std::string head, std::string piece)
{
    return { std::move(head), [piece = std::move(piece)](size_t) { return piece; }, std::chrono::milliseconds(0) };
}

const std::string refusal407 = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                               "Proxy-Authenticate: Basic realm=\"proxy\"\r\n";
const std::string trailerLines = repeated("X-Trailer: " + std::string(60, 'a') + "\r\n", 200);

LocalHttpServer::StreamedReply refusalWithEndlessBody()
{
    return endless(refusal407 + "Content-Length: 1000000000000\r\n\r\n", std::string(16384, 'x'));
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Runs one check on its own thread, as the editor does, and waits for it to end.
void runCheck(CvZunMusicAudioProcessor& processor, const std::string& feedUrl)
{
    std::thread worker(CheckUpdates::checkForUpdatesThread,
                       new CheckUpdates { feedUrl, "corvath_zunmusic", "1.0.2", &processor });
    worker.join();
}

//==============================================================================
struct HostileCase
{
    const char* name;
    std::function<std::unique_ptr<LocalHttpServer>()> server;
    // The feed's address and the https proxy ("" for none): SERVER stands for the server's address
    // and port.
    std::string feed;
    std::string httpsProxy;
    // What the name resolver does: names are answered with the server's address.
    ScriptedResolver::Script names;
    bool atTheMakersPlace; // the server stands in for the maker's, reached in plain HTTP
    Ending ending;
    std::vector<std::string> requestLines; // what the server hears in one check
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileNetworkTest : public ProcessorFixture, public testing::WithParamInterface<HostileCase>
{
protected:
    // The case's server, environment and resolver for one run of the check.
    template <typename Run>
    void withTheCase(Run&& run)
    {
        const auto& c = GetParam();
        const auto server = c.server();
        const auto place = server->address() + ":" + std::to_string(server->port());
        auto feed = c.feed;
        auto proxy = c.httpsProxy;
        replaceAll(feed, "SERVER", place);
        replaceAll(proxy, "SERVER", place);

        const ProxyEnvironment environment(
            proxy.empty() ? std::vector<std::pair<std::string, std::string>> {}
                          : std::vector<std::pair<std::string, std::string>> { { "https_proxy", proxy } });
        const ScriptedResolver::Scope names(c.names, server->address());
        std::optional<MakersServerStandIn> makersServer;
        if (c.atTheMakersPlace)
            makersServer.emplace(*server);

        run(feed);

        EXPECT_EQ(server->requestLines(), c.requestLines);
        EXPECT_LT(server->bytesSent(), bufferedAtMost);
    }
};

// Each case once held the check (and an editor closing meanwhile) for ever, grew the host by
// hundreds of MB, or showed an update notice the maker never sent. Each now ends as "no update",
// for a reason of its own, having read no more than its requests may.
TEST_P(HostileNetworkTest, EndsWithoutAnUpdateForItsReasonAfterBoundedReading)
{
    const auto& c = GetParam();

    withTheCase([&c](const std::string& feed) {
        const auto reply = CheckUpdates::fetchFeed(feed);
        std::cout << c.name << ": " << nameOf(reply.ending) << " after " << reply.bytesRead << " bytes read\n";
        RecordProperty("bytes_read", std::to_string(reply.bytesRead));

        EXPECT_EQ(nameOf(reply.ending), std::string(nameOf(c.ending)));
        EXPECT_LE(reply.bytesRead, requestCap * std::max<std::size_t>(1, c.requestLines.size()));
        EXPECT_TRUE(reply.body.empty());
    });

    processor->updateAvailable = true;
    withTheCase([this](const std::string& feed) { runCheck(*processor, feed); });
    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
}

const std::vector<std::string> tunnelToTheFeed { "CONNECT feed.example.test:443 HTTP/1.1" };
const std::vector<std::string> feedAsked { "GET " + feedPath + " HTTP/1.1" };
const std::string feedBehindProxy = "https://feed.example.test" + feedPath;

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileNetworkTest,
    testing::Values(
        HostileCase { "ProxyRefusesTheTunnelWithABodyWithoutEnd",
                      [] { return std::make_unique<LocalHttpServer>(refusalWithEndlessBody()); }, feedBehindProxy,
                      "http://SERVER", ScriptedResolver::Script::notFound, false, Ending::tooMuchBesideBody,
                      tunnelToTheFeed },
        HostileCase { "ProxyRefusesTheTunnelWithTrailersWithoutEnd",
                      [] {
                          return std::make_unique<LocalHttpServer>(
                              endless(refusal407 + "Transfer-Encoding: chunked\r\n\r\n1\r\nx\r\n0\r\n", trailerLines));
                      },
                      feedBehindProxy, "http://SERVER", ScriptedResolver::Script::notFound, false,
                      Ending::tooMuchBesideBody, tunnelToTheFeed },
        HostileCase { "ProxyOpensTheTunnelWithHeadersWithoutEnd",
                      [] {
                          return std::make_unique<LocalHttpServer>(
                              endless("HTTP/1.1 200 Connection established\r\n",
                                      repeated("X-Filler: " + std::string(60, 'b') + "\r\n", 200)));
                      },
                      feedBehindProxy, "http://SERVER", ScriptedResolver::Script::notFound, false,
                      Ending::tooMuchBesideBody, tunnelToTheFeed },
        HostileCase { "FeedWithTrailersWithoutEnd",
                      [] {
                          const auto body = newerFeed();
                          std::ostringstream head;
                          head << "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n"
                               << std::hex << body.size() << "\r\n"
                               << body << "\r\n0\r\n";
                          return std::make_unique<LocalHttpServer>(endless(head.str(), trailerLines));
                      },
                      "http://SERVER" + feedPath, "", ScriptedResolver::Script::notFound, false,
                      Ending::tooMuchBesideBody, feedAsked },
        HostileCase { "InformationalRepliesWithoutEnd",
                      [] {
                          return std::make_unique<LocalHttpServer>(
                              endless("", repeated("HTTP/1.1 102 Processing\r\n\r\n", 200)));
                      },
                      "http://SERVER" + feedPath, "", ScriptedResolver::Script::notFound, false,
                      Ending::tooMuchBesideBody, feedAsked },
        // Named without a scheme or a port, the proxy is http on port 1080, as the network library
        // reads it: the check looks that name up (once; a second lookup would never end) and hands
        // its address over for port 1080, where the library then connects.
        HostileCase { "ProxyWithoutSchemeOrPortWhoseNameIsAnsweredOnce",
                      [] { return std::make_unique<LocalHttpServer>(refusalWithEndlessBody(), 1080); }, feedBehindProxy,
                      "proxy-a.test", ScriptedResolver::Script::answerLoopbackOnce, false, Ending::tooMuchBesideBody,
                      tunnelToTheFeed },
        HostileCase { "RedirectLoopCarryingANewerFeed",
                      [] {
                          return std::make_unique<LocalHttpServer>(std::vector<std::string> {
                              LocalHttpServer::reply(302, newerFeed(), "Location: " + feedPath + "\r\n") });
                      },
                      "http://SERVER" + feedPath, "", ScriptedResolver::Script::notFound, false,
                      Ending::tooManyRedirects, std::vector<std::string>(6, feedAsked.front()) },
        // Whoever can write on the path of a plain request could write the notice and its link.
        HostileCase { "HttpsFeedRedirectedToPlainHttp",
                      [] {
                          return std::make_unique<LocalHttpServer>(std::vector<std::string> {
                              LocalHttpServer::reply(302, "", "Location: http://www.corvath.com" + feedPath + "\r\n"),
                              LocalHttpServer::reply(200, newerFeed()) });
                      },
                      "https://www.corvath.com" + feedPath, "", ScriptedResolver::Script::answerLoopback, true,
                      Ending::insecureRedirect, feedAsked }),
    [](const testing::TestParamInfo<HostileCase>& testInfo) { return std::string(testInfo.param.name); });

//==============================================================================
// Should the network library read a name otherwise than the check (and so find no address handed
// over for it), it would look the name up by itself, which nothing could cut short: the check ends
// instead, and nobody is asked.
TEST(FeedDownloadLookups, TheNetworkLibraryIsNeverLetLookANameUpByItself)
{
    LocalHttpServer server({ LocalHttpServer::reply(200, newerFeed()) });
    const MakersServerStandIn makersServer(server, MakersServerStandIn::Addresses::withheld);

    const auto reply = CheckUpdates::fetchFeed("https://www.corvath.com" + feedPath);

    EXPECT_EQ(nameOf(reply.ending), std::string(nameOf(Ending::lookupByLibrary)));
    EXPECT_TRUE(server.requestLines().empty());
}

// A proxy that sends a refusal without end is read a byte at a time by the network library, in a
// phase where its own time-outs do not hold. With no byte cap to stop it first, the check's
// deadline still does.
TEST(FeedDownloadDeadline, HoldsWhileAProxysReplyIsRead)
{
    LocalHttpServer proxy(refusalWithEndlessBody());
    const ProxyEnvironment environment({ { "https_proxy", proxy.url("").toStdString() } });
    const ScriptedResolver::Scope names(ScriptedResolver::Script::notFound);

    const FeedDownload::Bounds noByteCap { std::chrono::milliseconds(5000), std::chrono::milliseconds(2000), 64 * 1024,
                                           std::size_t { 1 } << 50, 5 };
    const auto reply = FeedDownload::fetch("https://feed.example.test" + feedPath, noByteCap);

    std::cout << "the deadline ended the download after " << reply.bytesRead << " bytes read\n";
    EXPECT_EQ(nameOf(reply.ending), std::string(nameOf(Ending::timedOut)));
    EXPECT_GT(reply.bytesRead, 0u);
    EXPECT_EQ(proxy.requestLines(), tunnelToTheFeed);
}

//==============================================================================
int openDescriptors()
{
    int count = 0;
    if (auto* folder = ::opendir("/proc/self/fd"))
    {
        while (const auto* entry = ::readdir(folder))
            count += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(folder);
    }
    return count - 1; // the folder's own
}

// In a host that has run out of descriptors, the connection the network library makes to the check
// could not be taken, and the check spun on it until the library gave the silent reply up. Now it
// ends at once, for whatever failed (never for a time-out: the server answers at once), and gives
// every descriptor back. Run in a child process, so that only the check feels the lowered limit;
// forked before the server's thread starts, as a child of a process with threads may start none.
TEST(FeedDownloadDescriptors, RunningOutEndsTheCheckAtOnceAndGivesEveryOneBack)
{
    const ProxyEnvironment environment(std::vector<std::pair<std::string, std::string>> {});

    bool completedOnce = false;
    for (int spare = 0; spare <= 12; ++spare)
    {
        SCOPED_TRACE(testing::Message() << spare << " descriptors to spare");
        int portPipe[2];
        ASSERT_EQ(::pipe(portPipe), 0);
        const auto child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            int port = 0;
            if (::read(portPipe[0], &port, sizeof(port)) != sizeof(port))
                ::_exit(100);
            ::close(portPipe[0]);
            ::close(portPipe[1]);

            rlimit limit {};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            int highest = 0;
            for (int fd = 0; fd < 4096; ++fd)
                if (::fcntl(fd, F_GETFD) != -1)
                    highest = fd;
            // Every free number below the highest one taken, so that exactly `spare` are left.
            for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
                if (fd > highest)
                {
                    ::close(fd);
                    break;
                }
            const int before = openDescriptors();
            auto lowered = limit;
            lowered.rlim_cur = static_cast<rlim_t>(highest + 1 + spare);
            if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
                ::_exit(100);
            const auto reply = CheckUpdates::fetchFeed("http://127.0.0.1:" + std::to_string(port) + feedPath);
            ::setrlimit(RLIMIT_NOFILE, &limit); // counting takes one
            const bool allBack = openDescriptors() == before;
            ::_exit(static_cast<int>(reply.ending) + (allBack ? 0 : 50));
        }

        LocalHttpServer server({ LocalHttpServer::reply(200, newerFeed()) });
        const int port = server.port();
        const auto written = ::write(portPipe[1], &port, sizeof(port));
        ::close(portPipe[0]);
        ::close(portPipe[1]);
        ASSERT_EQ(written, static_cast<ssize_t>(sizeof(port)));

        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const auto code = WEXITSTATUS(status);
        ASSERT_NE(code, 100);
        EXPECT_LT(code, 50) << "descriptors left open";
        const auto ending = static_cast<Ending>(code % 50);
        EXPECT_NE(nameOf(ending), std::string(nameOf(Ending::timedOut)));
        completedOnce = completedOnce || ending == Ending::complete;
    }
    // With enough to spare, the same check reads the feed.
    EXPECT_TRUE(completedOnce);
}
} // namespace
