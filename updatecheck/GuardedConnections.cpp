#include "updatecheck/GuardedConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>

namespace
{
void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

sockaddr_in loopbackAnyPort()
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to the loopback address on a port the system picks, and that address.
int boundOnLoopback(sockaddr_in& bound)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bound = loopbackAnyPort();
    socklen_t length = sizeof(bound);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof(bound)) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
    {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// One direction's bytes on their way: taken from one side, not yet all given to the other.
struct Pending
{
    char bytes[16384];
    std::size_t from = 0;
    std::size_t to = 0;

    bool empty() const { return from == to; }

    // False when the receiving side is gone.
    bool sendTo(int fd)
    {
        const auto sent = ::send(fd, bytes + from, to - from, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        from += static_cast<std::size_t>(sent);
        if (empty())
            from = to = 0;
        return true;
    }
};
} // namespace

GuardedConnections::GuardedConnections(Clock::time_point checkDeadline, std::chrono::milliseconds timeout,
                                       std::size_t maxBytes)
    : deadline(checkDeadline),
      connectionTimeout(timeout),
      maxBytesPerRequest(maxBytes),
      stopEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

GuardedConnections::~GuardedConnections()
{
    // The library has closed its sockets by now; whatever still runs is told to end.
    if (stopEvent >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(stopEvent, &one, sizeof(one));
    }
    for (auto& connection : connections)
    {
        if (connection.thread.joinable())
            connection.thread.join();
        closeIfOpen(connection.peer);
        closeIfOpen(connection.listener);
        closeIfOpen(connection.library);
    }
    closeIfOpen(stopEvent);
}

bool GuardedConnections::attach(CURL* handle)
{
    return stopEvent >= 0 && curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openSocket) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, this) == CURLE_OK;
}

void GuardedConnections::startRequest()
{
    requestStart.store(totalRead.load());
}

curl_socket_t GuardedConnections::openSocket(void* self, curlsocktype purpose, curl_sockaddr* address)
{
    if (purpose != CURLSOCKTYPE_IPCXN || address == nullptr)
        return CURL_SOCKET_BAD;
    return static_cast<GuardedConnections*>(self)->open(*address);
}

// Connects to the peer here, then gives the library a socket that connects to a listener of
// ours in the peer's place (the library connects to the address it is handed back).
curl_socket_t GuardedConnections::open(curl_sockaddr& address)
{
    // A stream to an IP address, or to a local socket for a proxy reached so.
    if (cut() != Cut::none || address.socktype != SOCK_STREAM
        || (address.family != AF_INET && address.family != AF_INET6 && address.family != AF_UNIX))
        return CURL_SOCKET_BAD;

    int peer = connectToPeer(address);
    if (peer < 0)
        return CURL_SOCKET_BAD;

    sockaddr_in listening {}, libraryEnd {};
    int listener = boundOnLoopback(listening);
    int library = boundOnLoopback(libraryEnd);
    if (listener < 0 || library < 0 || ::listen(listener, 1) != 0)
    {
        closeIfOpen(peer);
        closeIfOpen(listener);
        closeIfOpen(library);
        return CURL_SOCKET_BAD;
    }

    auto& connection = connections.emplace_back();
    connection.peer = peer;
    connection.listener = listener;
    connection.libraryPort = ntohs(libraryEnd.sin_port);
    try
    {
        connection.thread = std::thread([this, &connection] { relay(connection); });
    }
    catch (const std::system_error&)
    {
        closeIfOpen(connection.peer);
        closeIfOpen(connection.listener);
        closeIfOpen(library);
        connections.pop_back();
        return CURL_SOCKET_BAD;
    }

    address.family = AF_INET;
    address.addrlen = sizeof(listening);
    std::memcpy(&address.addr, &listening, sizeof(listening));
    return library;
}

int GuardedConnections::connectToPeer(const curl_sockaddr& address)
{
    int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, address.protocol);
    if (fd < 0)
        return -1;

    connectionTimedOut.store(false);
    if (::connect(fd, &address.addr, address.addrlen) != 0)
    {
        if (errno != EINPROGRESS)
        {
            closeIfOpen(fd);
            return -1;
        }
        pollfd fds[] = { { stopEvent, POLLIN, 0 }, { fd, POLLOUT, 0 } };
        const auto ready = pollUntil(fds, 2, std::min(deadline, Clock::now() + connectionTimeout));
        int error = 0;
        socklen_t length = sizeof(error);
        if (ready <= 0 || fds[0].revents != 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0
            || error != 0)
        {
            connectionTimedOut.store(ready == 0);
            closeIfOpen(fd);
            return -1;
        }
    }
    return fd;
}

int GuardedConnections::pollUntil(pollfd* fds, unsigned count, Clock::time_point until)
{
    for (;;)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        const auto ready = ::poll(fds, count, static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX)));
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}

void GuardedConnections::cutAll(Cut reason)
{
    auto none = Cut::none;
    cutReason.compare_exchange_strong(none, reason);
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stopEvent, &one, sizeof(one));
}

// Only the library's own socket may take the peer's place: the listener waits for the connection
// from the port that socket was bound to, which nobody else can hold.
bool GuardedConnections::acceptLibrary(Connection& connection)
{
    for (;;)
    {
        pollfd fds[] = { { stopEvent, POLLIN, 0 }, { connection.listener, POLLIN, 0 } };
        const auto ready = pollUntil(fds, 2, deadline);
        if (ready == 0)
            cutAll(Cut::deadline);
        if (ready <= 0 || fds[0].revents != 0)
            return false;

        sockaddr_in from {};
        socklen_t length = sizeof(from);
        const int fd =
            ::accept4(connection.listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            // Tried again only when the connection went away meanwhile: with no descriptor left
            // (or no memory) the listener stays readable, and the loop would spin until the deadline.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
                continue;
            return false;
        }
        if (from.sin_family == AF_INET && from.sin_addr.s_addr == htonl(INADDR_LOOPBACK)
            && ntohs(from.sin_port) == connection.libraryPort)
        {
            connection.library = fd;
            closeIfOpen(connection.listener);
            return true;
        }
        ::close(fd);
    }
}

// Reads what the peer sent, counted against the request's cap: never more than one byte past it.
bool GuardedConnections::readFromPeer(Connection& connection, char* buffer, std::size_t& length, bool& ended)
{
    const auto used = totalRead.load() - requestStart.load();
    const auto allowed = used >= maxBytesPerRequest ? 0 : maxBytesPerRequest - used;
    const auto got = ::recv(connection.peer, buffer, std::min(length, allowed + 1), MSG_DONTWAIT);
    length = 0;
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0)
    {
        ended = true;
        return true;
    }

    length = static_cast<std::size_t>(got);
    if (totalRead.fetch_add(length) + length - requestStart.load() > maxBytesPerRequest)
    {
        cutAll(Cut::tooManyBytes);
        return false;
    }
    return true;
}

void GuardedConnections::relay(Connection& connection)
{
    Pending toLibrary, toPeer;
    bool peerEnded = false;
    bool libraryToldOfEnd = false;

    if (acceptLibrary(connection))
        for (;;)
        {
            // What the peer sent before it closed still reaches the library, then the end.
            if (peerEnded && toLibrary.empty() && !libraryToldOfEnd)
            {
                ::shutdown(connection.library, SHUT_WR);
                libraryToldOfEnd = true;
            }

            const bool readPeer = !peerEnded && toLibrary.empty();
            pollfd fds[] = {
                { stopEvent, POLLIN, 0 },
                { peerEnded && toPeer.empty() ? -1 : connection.peer,
                  static_cast<short>((readPeer ? POLLIN : 0) | (toPeer.empty() ? 0 : POLLOUT)), 0 },
                { connection.library,
                  static_cast<short>((toPeer.empty() ? POLLIN : 0) | (toLibrary.empty() ? 0 : POLLOUT)), 0 },
            };
            const auto ready = pollUntil(fds, 3, deadline);
            if (ready == 0)
                cutAll(Cut::deadline);
            if (ready <= 0 || fds[0].revents != 0)
                break;

            // The peer: its bytes, counted; room for ours.
            const auto peerEvents = fds[1].revents;
            if (readPeer && (peerEvents & (POLLIN | POLLHUP | POLLERR)) != 0)
            {
                toLibrary.to = sizeof(toLibrary.bytes);
                if (!readFromPeer(connection, toLibrary.bytes, toLibrary.to, peerEnded))
                    break;
            }
            else if (!readPeer && (peerEvents & POLLERR) != 0)
                break;
            if ((peerEvents & POLLOUT) != 0 && !toPeer.sendTo(connection.peer))
                break;

            // The library: a closed socket means it is done with this connection.
            const auto libraryEvents = fds[2].revents;
            if ((libraryEvents & POLLOUT) != 0 && !toLibrary.sendTo(connection.library))
                break;
            if (toPeer.empty() && (libraryEvents & (POLLIN | POLLHUP | POLLERR)) != 0)
            {
                const auto got = ::recv(connection.library, toPeer.bytes, sizeof(toPeer.bytes), MSG_DONTWAIT);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                    break;
                toPeer.to = got > 0 ? static_cast<std::size_t>(got) : 0;
            }
            else if ((libraryEvents & (POLLHUP | POLLERR)) != 0)
                break;
        }

    closeIfOpen(connection.peer);
    closeIfOpen(connection.library);
    closeIfOpen(connection.listener);
}
