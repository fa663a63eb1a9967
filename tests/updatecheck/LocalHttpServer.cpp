/*
 * Runs a one-thread HTTP server on a loopback address for the update-check tests. The constructor
 * binds a socket and, unless refusing, starts serve(). serve() polls the listener and its clients
 * and records each request head once its blank line arrives. It then sends a canned reply (answer)
 * or a streamed one (streamTo) on that same thread. Recorded heads reach test threads under the
 * mutex, and requestArrived wakes waiters.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

namespace
{
// One accepted connection. Its fd becomes -1 once closed or handed to a reply, which marks it for
// removal after the current poll round.
struct Client
{
    int fd;
    std::string received;
    // Set when the first blank line arrives, so a connection's request is recorded only once even
    // if more bytes follow.
    bool requestComplete = false;
};
} // namespace

LocalHttpServer::LocalHttpServer(std::vector<std::string> repliesToSend)
    : LocalHttpServer(Behaviour::answer, std::move(repliesToSend), noStream())
{
}

LocalHttpServer::LocalHttpServer(Behaviour behaviourToUse) : LocalHttpServer(behaviourToUse, {}, noStream())
{
}

LocalHttpServer::LocalHttpServer(StreamedReply reply) : LocalHttpServer(Behaviour::stream, {}, std::move(reply))
{
}

LocalHttpServer::StreamedReply LocalHttpServer::noStream()
{
    return { {}, [](size_t) { return std::string(); }, std::chrono::milliseconds(0) };
}

LocalHttpServer::LocalHttpServer(StreamedReply reply, int fixedPort)
    : LocalHttpServer(Behaviour::stream, {}, std::move(reply), fixedPort)
{
}

LocalHttpServer::LocalHttpServer(Behaviour behaviourToUse, std::vector<std::string> repliesToSend,
                                 StreamedReply streamedReply, int fixedPort)
    : behaviour(behaviourToUse),
      replies(std::move(repliesToSend)),
      streamed(std::move(streamedReply))
{
    // Port 0 lets the system pick a free port on 127.0.0.1. With a fixed port, up to 64 random
    // 127.a.b.c addresses are tried instead, so a port such as 1080 can be held even where another
    // address already has it.
    bool listening = fixedPort == 0 && listenOn("127.0.0.1", 0);

    // Addresses of 127.0.0.0/8 drawn at random until one has the port free.
    std::mt19937 random(std::random_device {}());
    for (int attempt = 0; fixedPort != 0 && !listening && attempt < 64; ++attempt)
        listening = listenOn("127." + std::to_string(random() % 254 + 1) + "." + std::to_string(random() % 256) + "."
                                 + std::to_string(random() % 254 + 1),
                             fixedPort);

    if (!listening)
        throw std::runtime_error("cannot open a test server socket on a loopback address");

    // Requests to 127.0.0.1 must reach this server, never a proxy of the machine.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);

    if (behaviour != Behaviour::refuse)
        thread = std::thread([this] { serve(); });
}

bool LocalHttpServer::listenOn(const std::string& host, int port)
{
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof(address);

    // In the refuse behaviour the socket is bound but never listens, so connections to it are
    // refused while the port stays held. Any failing step closes the socket and leaves listenFd at
    // -1.
    if (listenFd < 0 || ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1
        || ::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || (behaviour != Behaviour::refuse && ::listen(listenFd, 16) != 0))
    {
        if (listenFd >= 0)
            ::close(listenFd);
        listenFd = -1;
        return false;
    }

    boundAddress = host;
    // getsockname has filled in the port the system chose when 0 was asked for.
    boundPort = ntohs(address.sin_port);
    return true;
}

LocalHttpServer::~LocalHttpServer()
{
    // Set first so that serve, sendAll and streamTo leave their loops and the join can return.
    stopping = true;

    if (thread.joinable())
        thread.join();

    ::close(listenFd);
}

juce::String LocalHttpServer::url(const juce::String& path) const
{
    return "http://" + juce::String(boundAddress) + ":" + juce::String(boundPort) + path;
}

std::vector<std::string> LocalHttpServer::requestLines() const
{
    std::vector<std::string> lines;
    for (const auto& head : requestHeads())
        lines.push_back(head.substr(0, head.find("\r\n")));
    return lines;
}

std::vector<std::string> LocalHttpServer::requestHeads() const
{
    const std::lock_guard lock(mutex);
    return requests;
}

bool LocalHttpServer::waitForRequests(size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex);
    // False if fewer than count heads arrived within timeoutMs. Heads from every connection count.
    return requestArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return requests.size() >= count; });
}

std::string LocalHttpServer::reply(int status, const std::string& body, const std::string& extraHeaders)
{
    // Each header in extraHeaders must end with CRLF, because the blank line follows it directly.
    return "HTTP/1.1 " + std::to_string(status)
         + " Test\r\n"
           "Content-Type: text/xml\r\n"
           "Content-Length: "
         + std::to_string(body.size())
         + "\r\n"
           "Connection: close\r\n"
         + extraHeaders + "\r\n" + body;
}

void LocalHttpServer::serve()
{
    std::vector<Client> clients;

    while (!stopping)
    {
        std::vector<pollfd> fds { { listenFd, POLLIN, 0 } };

        for (const auto& client : clients)
            fds.push_back({ client.fd, POLLIN, 0 });

        // A short wait keeps the destructor prompt without a wake-up pipe.
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;

        // fds[i] matches clients[i - 1] because clients changes only after this loop; index 0 is
        // the listener.
        for (size_t i = 1; i < fds.size(); ++i)
        {
            if (fds[i].revents == 0)
                continue;

            auto& client = clients[i - 1];
            char buffer[4096];
            const auto got = ::recv(client.fd, buffer, sizeof(buffer), 0);

            if (got <= 0)
            {
                ::close(client.fd);
                client.fd = -1;
                continue;
            }

            client.received.append(buffer, static_cast<size_t>(got));

            if (client.requestComplete || client.received.find("\r\n\r\n") == std::string::npos)
                continue;

            client.requestComplete = true;
            size_t index = 0;

            {
                const std::lock_guard lock(mutex);
                index = requests.size();
                // The stored head keeps the last header's CRLF but not the blank line: "GET /
                // HTTP/1.1\r\nHost: x\r\n\r\n" is stored as "GET / HTTP/1.1\r\nHost: x\r\n".
                requests.push_back(client.received.substr(0, client.received.find("\r\n\r\n") + 2));
            }

            requestArrived.notify_all();

            // Both replies run on this thread and close the socket, so no other client is served
            // until they return. Under any other behaviour the connection stays open and is still
            // read.
            if (behaviour == Behaviour::answer)
            {
                answer(client.fd, index);
                client.fd = -1;
            }
            else if (behaviour == Behaviour::stream)
            {
                streamTo(client.fd);
                client.fd = -1;
            }
        }

        std::erase_if(clients, [](const Client& c) { return c.fd < 0; });

        // Accepted after the erase, so the new client first enters the next round's poll set.
        if ((fds[0].revents & POLLIN) != 0)
            if (const auto fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC); fd >= 0)
                clients.push_back({ fd, {} });
    }

    for (const auto& client : clients)
        ::close(client.fd);
}

void LocalHttpServer::answer(int clientFd, size_t requestIndex)
{
    // Replies go out in order of arrival across all connections, with the last one repeating: with
    // two replies, the third request gets the second. With none, the connection is only closed.
    if (!replies.empty())
        sendAll(clientFd, replies[std::min(requestIndex, replies.size() - 1)]);

    ::shutdown(clientFd, SHUT_WR);
    ::close(clientFd);
}

void LocalHttpServer::streamTo(int clientFd)
{
    bool open = sendAll(clientFd, streamed.head);

    // Each round waits streamed.pause, then asks piece for the next index. An empty piece, a
    // departed client or stopping ends the stream.
    for (size_t index = 0; open && !stopping; ++index)
    {
        std::this_thread::sleep_for(streamed.pause);
        const auto piece = streamed.piece(index);
        open = !piece.empty() && sendAll(clientFd, piece);
    }

    ::shutdown(clientFd, SHUT_WR);
    ::close(clientFd);
}

// False once the client has gone or the server stops. Waits for room in short steps, so a
// client that stops reading cannot hold the server past its destructor.
bool LocalHttpServer::sendAll(int clientFd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();)
    {
        if (stopping)
            return false;

        pollfd writable { clientFd, POLLOUT, 0 };
        if (::poll(&writable, 1, 20) <= 0)
            continue;

        const auto n = ::send(clientFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0)
            return false;

        done += static_cast<size_t>(n);
        // Counts every byte handed to the system, across all clients and replies.
        sent += static_cast<size_t>(n);
    }
    return true;
}
