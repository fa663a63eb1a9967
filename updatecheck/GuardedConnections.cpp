#include "updatecheck/GuardedConnections.h"

#include "updatecheck/NameLookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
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

// How long an attempt at one address has before the next address is tried beside it: the network
// library's own wait before it tries the other family.
constexpr auto nextAttemptAfter = std::chrono::milliseconds(200);

// The same IP address and port.
bool sameAddress(const sockaddr_storage& a, const sockaddr_storage& b)
{
    if (a.ss_family != b.ss_family)
        return false;
    if (a.ss_family == AF_INET)
    {
        const auto& x = reinterpret_cast<const sockaddr_in&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in&>(b);
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6)
    {
        const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
        return x.sin6_port == y.sin6_port && std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof(x.sin6_addr)) == 0;
    }
    return false;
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
      stopEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      connectionDeadline(std::min(deadline, Clock::now() + connectionTimeout))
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
    // Every address of a name is tried here, at the library's first connection to it: an attempt of
    // the library's own beside it, at the name's other family, would only reach the same peer again.
    return stopEvent >= 0 && curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openSocket) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, this) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, closeSocket) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_HAPPY_EYEBALLS_TIMEOUT_MS, static_cast<long>(connectionTimeout.count()))
               == CURLE_OK;
}

void GuardedConnections::startRequest(const std::vector<std::string>& addresses, long port)
{
    requestStart.store(totalRead.load());
    connectionDeadline = std::min(deadline, Clock::now() + connectionTimeout);
    peerAddresses.clear();
    for (const auto& text : addresses)
        if (Address address; NameLookup::socketAddress(text, port, address.bytes, address.length))
            peerAddresses.push_back(address);
}

curl_socket_t GuardedConnections::openSocket(void* self, curlsocktype purpose, curl_sockaddr* address)
{
    if (purpose != CURLSOCKTYPE_IPCXN || address == nullptr)
        return CURL_SOCKET_BAD;
    return static_cast<GuardedConnections*>(self)->open(*address);
}

// The library is done with a socket it was handed: once its port is free, whoever binds it could
// take the library's place at the listener, so the listener stops listening first.
int GuardedConnections::closeSocket(void* self, curl_socket_t socket)
{
    for (auto& connection : static_cast<GuardedConnections*>(self)->connections)
        if (connection.librarySocket == socket)
        {
            connection.librarySocket = -1;
            const std::lock_guard lock(connection.listenerMutex);
            if (connection.listener >= 0)
                ::shutdown(connection.listener, SHUT_RDWR);
        }
    return ::close(socket);
}

// Connects to the peer here, then gives the library a socket that connects to a listener of
// ours in the peer's place (the library connects to the address it is handed back).
curl_socket_t GuardedConnections::open(curl_sockaddr& address)
{
    // A stream to an IP address, or to a local socket for a proxy reached so.
    if (cut() != Cut::none || address.socktype != SOCK_STREAM
        || (address.family != AF_INET && address.family != AF_INET6 && address.family != AF_UNIX))
        return CURL_SOCKET_BAD;

    int peer = connectToPeer(addressesToTry(address), address.protocol);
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
    connection.librarySocket = library;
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

// The address the library set out to connect to, or, when it is one of the request's peer's,
// every address of the peer: the two families taken in turn, the resolver's first family first.
std::vector<GuardedConnections::Address> GuardedConnections::addressesToTry(const curl_sockaddr& address) const
{
    Address asked;
    asked.length = std::min<socklen_t>(address.addrlen, sizeof(asked.bytes));
    std::memcpy(&asked.bytes, &address.addr, asked.length);
    if (std::none_of(peerAddresses.begin(), peerAddresses.end(),
                     [&asked](const Address& peer) { return sameAddress(peer.bytes, asked.bytes); }))
        return { asked };

    std::vector<Address> first, other;
    for (const auto& peer : peerAddresses)
        (peer.bytes.ss_family == peerAddresses.front().bytes.ss_family ? first : other).push_back(peer);
    std::vector<Address> inTurn;
    for (std::size_t i = 0; i < std::max(first.size(), other.size()); ++i)
    {
        if (i < first.size())
            inTurn.push_back(first[i]);
        if (i < other.size())
            inTurn.push_back(other[i]);
    }
    return inTurn;
}

// Tries the addresses in order, each begun when the one before has failed or has not connected
// within a short while, the ones begun going on side by side; the first to connect wins. All of
// it within the request's connection time.
int GuardedConnections::connectToPeer(const std::vector<Address>& addresses, int protocol)
{
    std::vector<pollfd> waiting { { stopEvent, POLLIN, 0 } }; // then one attempt under way each
    std::size_t next = 0;
    auto nextStart = Clock::now();
    int connected = -1;
    bool timedOut = false;

    while (connected < 0)
    {
        const auto now = Clock::now();
        if (now >= connectionDeadline)
        {
            timedOut = true;
            break;
        }
        if (next < addresses.size() && now >= nextStart)
        {
            const auto& to = addresses[next++];
            int fd = ::socket(to.bytes.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
            if (fd >= 0
                && (::connect(fd, reinterpret_cast<const sockaddr*>(&to.bytes), to.length) == 0
                    || errno == EINPROGRESS))
            {
                waiting.push_back({ fd, POLLOUT, 0 });
                nextStart = now + nextAttemptAfter;
            }
            else
                closeIfOpen(fd); // refused at once: the next address at once
            continue;
        }
        if (waiting.size() == 1 && next == addresses.size())
            break; // every address failed

        const auto ready =
            pollUntil(waiting.data(), static_cast<unsigned>(waiting.size()),
                      next < addresses.size() ? std::min(nextStart, connectionDeadline) : connectionDeadline);
        if (ready < 0 || waiting[0].revents != 0)
            break;
        for (std::size_t i = 1; i < waiting.size() && connected < 0;)
        {
            if (waiting[i].revents == 0)
            {
                ++i;
                continue;
            }
            int error = 0;
            socklen_t length = sizeof(error);
            if (::getsockopt(waiting[i].fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                connected = waiting[i].fd;
            else
            {
                ::close(waiting[i].fd);
                nextStart = Clock::now(); // a failed attempt begins the next at once
            }
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    for (std::size_t i = 1; i < waiting.size(); ++i)
        ::close(waiting[i].fd);
    connectionTimedOut.store(timedOut);
    return connected;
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
            closeListener(connection);
            return true;
        }
        ::close(fd);
    }
}

void GuardedConnections::closeListener(Connection& connection)
{
    const std::lock_guard lock(connection.listenerMutex);
    closeIfOpen(connection.listener);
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
    closeListener(connection);
}
