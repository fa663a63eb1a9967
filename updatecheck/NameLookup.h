#pragma once

#include <sys/socket.h>

#include <chrono>
#include <string>
#include <vector>

// A host name looked up under a deadline. The system's resolver may never answer (one that is
// configured but unreachable, as on an offline machine, holds a lookup for tens of seconds), and
// the network library's own lookup cannot be abandoned: its clean-up waits for it. Here a lookup
// that is still running at the deadline is left to the system's lookup thread, which runs only the
// C library's code and writes only into a request this class never frees while it may still write.
class NameLookup
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Outcome
    {
        found,
        notFound, // the resolver answered: no such name, or no address
        timedOut  // no answer by the deadline
    };

    struct Result
    {
        Outcome outcome = Outcome::notFound;
        std::vector<std::string> addresses; // numeric, IPv6 ones in brackets
    };

    // Starts a lookup and says whether it could be started; the request's memory stays the
    // starter's until isFinished is true.
    struct Resolver
    {
        virtual ~Resolver() = default;
        virtual bool start(const std::string& host) = 0;
        // Waits until the lookup ends or the deadline passes; true once it has ended.
        virtual bool waitUntil(Clock::time_point deadline) = 0;
        virtual Result result() = 0;
        // Whether the lookup has ended, so the request may be freed.
        virtual bool isFinished() = 0;
    };

    // Tests put a resolver of their own in the system's place for the life of this object (the
    // one in place before comes back after it).
    class Replacement
    {
    public:
        using Factory = Resolver* (*)();
        explicit Replacement(Factory factory);
        ~Replacement();

        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;

    private:
        Factory previous;
    };

    static Result lookUp(const std::string& host, Clock::time_point deadline);

    // One of the addresses found, on a port, as a socket connects to it; false for a text that is
    // not such an address.
    static bool socketAddress(const std::string& found, long port, sockaddr_storage& address, socklen_t& length);

    // Lookups given up at their deadline whose request is still held, as the system may still write
    // into it; each is freed by a later lookUp once it has ended.
    static std::size_t abandonedStillHeld();
};
