#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../processor/ProcessorFixture.h"
#include "EndingNames.h"
#include "LocalHttpServer.h"
#include "ProxyEnvironment.h"
#include "ScriptedResolver.h"
#include "updatecheck/CheckUpdates.h"
#include "updatecheck/GuardedConnections.h"

namespace
{
using Ending = FeedDownload::Ending;

const std::string feedPath = "/version/corvath_zunmusic.xml";

std::string newerFeed()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvath_zunmusic><version>1.0.3</version>"
           "<download_url>https://www.corvath.com/downloads/zunmusic</download_url></corvath_zunmusic>\n";
}

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// One of 127.0.0.0/8.
std::string randomLoopback(std::mt19937& random)
{
    return "127." + std::to_string(random() % 254 + 1) + "." + std::to_string(random() % 256) + "."
         + std::to_string(random() % 254 + 1);
}

// An address that never answers: a listener whose queue is full. The system drops the first packet
// of every further connection, which then neither succeeds nor fails, as on a broken route. On the
// IPv6 loopback address, or on an IPv4 one (127.0.0.1, or one of 127.0.0.0/8 free on a fixed port).
class DeadAddress
{
public:
    DeadAddress(int family, int fixedPort)
    {
        std::mt19937 random(std::random_device {}());
        for (int attempt = 0; attempt < 64 && listener < 0; ++attempt)
        {
            text = family == AF_INET6 ? "::1" : fixedPort == 0 ? "127.0.0.1" : randomLoopback(random);
            listener = listenOn(family, fixedPort);
        }
        if (listener < 0)
            throw std::runtime_error("cannot listen on a loopback address");

        // One connection fills the queue of a listener that may hold none.
        filler = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (filler < 0 || ::connect(filler, reinterpret_cast<const sockaddr*>(&bound), boundLength) != 0)
            throw std::runtime_error("cannot fill the listener's queue");
    }

    ~DeadAddress()
    {
        closeIfOpen(filler);
        closeIfOpen(listener);
    }

    DeadAddress(const DeadAddress&) = delete;
    DeadAddress& operator=(const DeadAddress&) = delete;

    int port() const { return boundPort; }
    // As the name resolver gives it: IPv6 addresses in brackets.
    std::string address() const { return text.find(':') != std::string::npos ? "[" + text + "]" : text; }

private:
    int listenOn(int family, int port)
    {
        int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bound = {};
        if (family == AF_INET6)
        {
            auto& in6 = reinterpret_cast<sockaddr_in6&>(bound);
            in6.sin6_family = AF_INET6;
            in6.sin6_port = htons(static_cast<uint16_t>(port));
            ::inet_pton(AF_INET6, text.c_str(), &in6.sin6_addr);
            boundLength = sizeof(in6);
        }
        else
        {
            auto& in4 = reinterpret_cast<sockaddr_in&>(bound);
            in4.sin_family = AF_INET;
            in4.sin_port = htons(static_cast<uint16_t>(port));
            ::inet_pton(AF_INET, text.c_str(), &in4.sin_addr);
            boundLength = sizeof(in4);
        }
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&bound), boundLength) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0 || ::listen(fd, 0) != 0)
        {
            closeIfOpen(fd);
            return -1;
        }
        boundPort = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);
        return fd;
    }

    std::string text;
    sockaddr_storage bound {};
    socklen_t boundLength = 0;
    int boundPort = 0;
    int listener = -1;
    int filler = -1;
};

// The feed, on a fixed port of a loopback address that no other server holds.
LocalHttpServer::StreamedReply feedReply()
{
    return { LocalHttpServer::reply(200, newerFeed()), [](size_t) { return std::string(); },
             std::chrono::milliseconds(0) };
}

struct AddressCase
{
    const char* name;
    std::vector<int> deadFamilies; // the name's dead addresses, first
    bool liveAddressLast;          // then the server's own IPv4 address
    Ending ending;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class EveryAddressTest : public ProcessorFixture, public testing::WithParamInterface<AddressCase>
{};

// On a network whose IPv6 route is broken, or where one of a name's servers is down, the check
// once waited out its whole connection time-out on the first address and found no update. Every
// address of the name is tried now, within that time-out; an address that never answers is left
// behind while another is tried.
TEST_P(EveryAddressTest, ReachesTheFeedAtTheNamesLiveAddress)
{
    const auto& c = GetParam();
    const ProxyEnvironment noProxy({});

    std::vector<std::unique_ptr<DeadAddress>> dead;
    std::vector<std::string> addresses;
    for (const auto family : c.deadFamilies)
    {
        dead.push_back(std::make_unique<DeadAddress>(family, dead.empty() ? 0 : dead.front()->port()));
        addresses.push_back(dead.back()->address());
    }
    const int port = dead.front()->port();
    std::unique_ptr<LocalHttpServer> server;
    if (c.liveAddressLast)
    {
        server = std::make_unique<LocalHttpServer>(feedReply(), port);
        addresses.push_back(server->address());
    }
    const ScriptedResolver::Scope names(ScriptedResolver::Script::answerLoopback, addresses);
    const auto feed = "http://feed.example.test:" + std::to_string(port) + feedPath;

    const auto start = std::chrono::steady_clock::now();
    const auto reply = CheckUpdates::fetchFeed(feed);
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << c.name << ": " << nameOf(reply.ending) << " after " << elapsedMs << " ms\n";
    RecordProperty("elapsed_ms", std::to_string(elapsedMs));

    EXPECT_EQ(reply.ending, c.ending);
    if (!c.liveAddressLast)
        return;
    EXPECT_EQ(reply.body, newerFeed());

    processor->updateAvailable = false;
    std::thread worker(CheckUpdates::checkForUpdatesThread,
                       new CheckUpdates { feed, "corvath_zunmusic", "1.0.2", processor.get() });
    worker.join();
    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_TRUE(processor->updateAvailable);
    EXPECT_EQ(server->requestLines(), std::vector<std::string>(2, "GET " + feedPath + " HTTP/1.1"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, EveryAddressTest,
    testing::Values(AddressCase { "DeadIPv6BeforeLiveIPv4", { AF_INET6 }, true, Ending::complete },
                    AddressCase { "DeadIPv4BeforeLiveIPv4", { AF_INET }, true, Ending::complete },
                    // With no address answering, the connection time-out still ends the check.
                    AddressCase { "EveryAddressDead", { AF_INET6, AF_INET }, false, Ending::timedOut }),
    [](const testing::TestParamInfo<AddressCase>& testInfo) { return std::string(testInfo.param.name); });

//==============================================================================
// The TCP ports this process listens on, from the system's table of sockets.
std::set<int> listeningPorts()
{
    std::set<std::string> ours;
    if (auto* folder = ::opendir("/proc/self/fd"))
    {
        while (const auto* entry = ::readdir(folder))
        {
            char target[64] = {};
            const auto path = std::string("/proc/self/fd/") + entry->d_name;
            if (::readlink(path.c_str(), target, sizeof(target) - 1) > 0
                && std::string(target).rfind("socket:[", 0) == 0)
                ours.insert(std::string(target).substr(8, std::string(target).size() - 9));
        }
        ::closedir(folder);
    }

    std::set<int> ports;
    for (const char* table : { "/proc/self/net/tcp", "/proc/self/net/tcp6" })
    {
        std::ifstream lines(table);
        std::string line;
        std::getline(lines, line); // the heading
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeouts, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeouts >> inode;
            if (state == "0A" && ours.count(inode) != 0)
                ports.insert(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
        }
    }
    return ports;
}

struct Opened
{
    int libraryPort = 0;
    std::set<int> listening; // the process's listeners while the socket was open
};

// The library gives the socket it was handed up before connecting it.
int giveUpBeforeConnecting(void* user, curl_socket_t socket, curlsocktype)
{
    auto& opened = *static_cast<Opened*>(user);
    sockaddr_in bound {};
    socklen_t length = sizeof(bound);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        opened.libraryPort = ntohs(bound.sin_port);
    opened.listening = listeningPorts();
    return CURL_SOCKOPT_ERROR;
}

struct EasyDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// The relay's listener takes only the library's socket, known by its port. Once the library has
// closed that socket, the port is anyone's: a listener still open then would take a connection
// from whoever binds it and pass their bytes on to the server.
TEST(GuardedConnectionsListener, IsClosedWithTheLibrarysSocket)
{
    LocalHttpServer server({ LocalHttpServer::reply(200, newerFeed()) });
    const auto before = listeningPorts();
    Opened opened;
    {
        GuardedConnections connections(std::chrono::steady_clock::now() + std::chrono::minutes(1),
                                       std::chrono::milliseconds(5000), std::size_t { 1 } << 20);
        const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
        ASSERT_NE(handle, nullptr);
        auto* easy = handle.get();
        ASSERT_TRUE(connections.attach(easy));
        ASSERT_EQ(curl_easy_setopt(easy, CURLOPT_URL, server.url(feedPath.c_str()).toRawUTF8()), CURLE_OK);
        ASSERT_EQ(curl_easy_setopt(easy, CURLOPT_PROXY, ""), CURLE_OK);
        ASSERT_EQ(curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, giveUpBeforeConnecting), CURLE_OK);
        ASSERT_EQ(curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &opened), CURLE_OK);
        connections.startRequest({ server.address() }, server.port());

        EXPECT_EQ(curl_easy_perform(easy), CURLE_ABORTED_BY_CALLBACK);
        ASSERT_NE(opened.libraryPort, 0);
        std::set<int> relays;
        for (const auto port : opened.listening)
            if (before.count(port) == 0)
                relays.insert(port);
        ASSERT_EQ(relays.size(), 1u) << "the relay's listener while the library's socket was open";
        EXPECT_EQ(listeningPorts(), before);

        // Whoever takes the freed port and connects to where the listener was is refused.
        int intruder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(opened.libraryPort));
        ASSERT_EQ(::bind(intruder, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        address.sin_port = htons(static_cast<uint16_t>(*relays.begin()));
        const bool connected = ::connect(intruder, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        EXPECT_FALSE(connected);
        if (connected)
        {
            const std::string request = "GET /intruder HTTP/1.1\r\nHost: x\r\n\r\n";
            [[maybe_unused]] const auto sent = ::send(intruder, request.data(), request.size(), MSG_NOSIGNAL);
            server.waitForRequests(1, 5000);
        }
        closeIfOpen(intruder);
    }
    const auto heard = server.requestLines();
    for (const auto& line : heard)
        std::cout << "the server heard: " << line << "\n";
    EXPECT_TRUE(heard.empty());
}
} // namespace
