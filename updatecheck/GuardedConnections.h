#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <list>
#include <thread>

// Every connection of one download, held between the network library and its peer (a server or a
// proxy). The library connects to a socket of ours on the loopback address; this object connects
// to the peer itself, within the connection time-out, and passes the bytes on both ways. It counts
// every byte the peer sends, and cuts every connection at the deadline, and a connection whose
// request has read more than the cap, whatever the library is doing at that moment: it may be
// reading a proxy's reply a byte at a time, in a phase where its own time-outs do not hold. Cut,
// the library reads the end of the connection and gives up.
class GuardedConnections
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Cut
    {
        none,
        deadline,    // the deadline passed
        tooManyBytes // a request read more than the cap
    };

    GuardedConnections(Clock::time_point deadline, std::chrono::milliseconds connectionTimeout,
                       std::size_t maxBytesPerRequest);
    // Cuts what is still open and waits for every connection's thread.
    ~GuardedConnections();

    GuardedConnections(const GuardedConnections&) = delete;
    GuardedConnections& operator=(const GuardedConnections&) = delete;

    // Routes the connections the handle opens from now on through this object.
    bool attach(CURL* handle);

    // A new request begins: the cap counts the bytes read from here on.
    void startRequest();

    // Every byte read from any peer so far.
    std::size_t bytesRead() const { return totalRead.load(); }
    Cut cut() const { return cutReason.load(); }
    // Whether the last connection that failed did so because its time-out passed.
    bool lastConnectionTimedOut() const { return connectionTimedOut.load(); }

private:
    struct Connection
    {
        int peer = -1;     // to the server or proxy
        int listener = -1; // where the library's socket connects
        int library = -1;  // the library's socket as accepted here, once it has connected
        unsigned short libraryPort = 0;
        std::thread thread;
    };

    static curl_socket_t openSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    curl_socket_t open(curl_sockaddr& address);
    int connectToPeer(const curl_sockaddr& address);
    bool acceptLibrary(Connection& connection);
    void relay(Connection& connection);
    bool readFromPeer(Connection& connection, char* buffer, std::size_t& length, bool& ended);
    void cutAll(Cut reason);
    static int pollUntil(struct pollfd* fds, unsigned count, Clock::time_point until);

    const Clock::time_point deadline;
    const std::chrono::milliseconds connectionTimeout;
    const std::size_t maxBytesPerRequest;

    std::atomic<std::size_t> totalRead { 0 };
    std::atomic<std::size_t> requestStart { 0 };
    std::atomic<Cut> cutReason { Cut::none };
    std::atomic<bool> connectionTimedOut { false };

    int stopEvent = -1; // readable once every connection is to be cut

    // Opened and freed on the downloading thread only; each connection's thread uses its own.
    std::list<Connection> connections;
};
