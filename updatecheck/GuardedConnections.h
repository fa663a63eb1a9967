#pragma once

#include <curl/curl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Every connection of one download, held between the network library and its peer (a server or a
// proxy). The library connects to a socket of ours on the loopback address; this object connects
// to the peer itself and passes the bytes on both ways. It tries every address of the peer's name,
// as the library would, within the connection time-out: the resolver's first family first, the
// next address after a short wait or at once when one fails, the first to connect winning. It
// counts every byte the peer sends, and cuts every connection at the deadline, and a connection
// whose request has read more than the cap, whatever the library is doing at that moment: it may be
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

    // A new request begins: the cap counts the bytes read from here on, and its connection time
    // runs from now. Its peer is a name found at these addresses (numeric, IPv6 ones in brackets) on
    // this port: a connection the library opens to any of them tries every one.
    void startRequest(const std::vector<std::string>& peerAddresses, long peerPort);

    // Every byte read from any peer so far.
    std::size_t bytesRead() const { return totalRead.load(); }
    Cut cut() const { return cutReason.load(); }
    // Whether the last connection that failed did so because its time-out passed.
    bool lastConnectionTimedOut() const { return connectionTimedOut.load(); }

private:
    struct Connection
    {
        int peer = -1; // to the server or proxy
        // Where the library's socket connects; closed by the relay once it has, shut down by the
        // downloading thread when the library closes its socket first, under the mutex.
        int listener = -1;
        std::mutex listenerMutex;
        int library = -1;       // the library's socket as accepted here, once it has connected
        int librarySocket = -1; // the library's end as handed over, until it closes it
        unsigned short libraryPort = 0;
        std::thread thread;
    };

    struct Address
    {
        sockaddr_storage bytes {};
        socklen_t length = 0;
    };

    static curl_socket_t openSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int closeSocket(void* self, curl_socket_t socket);
    curl_socket_t open(curl_sockaddr& address);
    std::vector<Address> addressesToTry(const curl_sockaddr& address) const;
    int connectToPeer(const std::vector<Address>& addresses, int protocol);
    bool acceptLibrary(Connection& connection);
    void closeListener(Connection& connection);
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

    // The downloading thread's only: the current request's peer and the end of its connection time.
    std::vector<Address> peerAddresses;
    Clock::time_point connectionDeadline;

    // Opened and freed on the downloading thread only; each connection's thread uses its own.
    std::list<Connection> connections;
};
