#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// One GET of a small document with hard bounds on time and memory, whatever the server or the name
// resolver does. The body is counted as it reaches us, after any decoding: a transfer coding other
// than chunked is refused before any of the body is read (the network library would inflate it
// unasked), and reading stops at the first byte past maxBytes. Redirects are followed here, hop by
// hop, so that every host name is looked up under the deadline (NameLookup) and the network
// library never starts a lookup of its own, which nothing can cut short.
class FeedDownload
{
public:
    using Clock = std::chrono::steady_clock;

    struct Bounds
    {
        std::chrono::milliseconds connectionTimeout; // the lookup, then the connection, each within it
        std::chrono::milliseconds wholeCheck;        // from the start to the last byte
        std::size_t maxBytes;
        int maxRedirects;
    };

    // Why the download ended.
    enum class Ending
    {
        complete,       // the whole reply arrived; body holds it
        tooLong,        // more than maxBytes
        refusedCoding,  // a transfer coding other than chunked
        lookupTimedOut, // no answer from the name resolver within the connection time-out
        lookupFailed,   // no such host, or no usable address
        timedOut,       // no connection within its time-out, a stalled reply, or the whole bound passed
        failed          // anything else: a refused connection, a bad address, a broken reply
    };

    struct Reply
    {
        Ending ending = Ending::failed;
        std::string body;              // only when complete
        std::size_t bytesReceived = 0; // of the last reply's body, as far as it was read
    };

    static Reply fetch(const std::string& address, const Bounds& bounds);
};
