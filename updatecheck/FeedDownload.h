#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// One GET of a small document with hard bounds on time and memory, whatever the server, a proxy or
// the name resolver does. One deadline holds over every phase: the lookups, the connections, a
// proxy's reply to CONNECT, TLS, the reply and every redirect. Every byte a peer sends counts: the
// body, after any decoding, against maxBytes; everything else (status lines, headers, informational
// replies, a proxy's reply and its body, chunk framing, trailers, TLS) against maxOtherBytes per
// request. A transfer coding other than chunked is refused before any of the body is read (the
// network library would inflate it unasked). Redirects are followed here, hop by hop, so that
// every host name is looked up under the deadline (NameLookup); should the library still set out
// to look a name up by itself, which nothing could cut short, the download ends instead.
class FeedDownload
{
public:
    using Clock = std::chrono::steady_clock;

    struct Bounds
    {
        std::chrono::milliseconds connectionTimeout; // the lookup, then the connection, each within it
        std::chrono::milliseconds wholeCheck;        // from the start to the last byte
        std::size_t maxBytes;                        // of a reply's body
        std::size_t maxOtherBytes;                   // of everything else a request reads
        int maxRedirects;
    };

    // Why the download ended.
    enum class Ending
    {
        complete,          // the whole reply arrived; body holds it
        tooLong,           // a body of more than maxBytes
        tooMuchBesideBody, // more than maxOtherBytes of anything but the body
        refusedCoding,     // a transfer coding other than chunked
        lookupTimedOut,    // no answer from the name resolver within the connection time-out
        lookupFailed,      // no such host, or no usable address
        lookupByLibrary,   // the network library set out to look a name up by itself
        connectFailed,     // no address of the server or proxy took the connection
        timedOut,          // no connection within its time-out, a stalled reply, or the deadline passed
        tooManyRedirects,  // a redirect past the last one allowed
        insecureRedirect,  // an https address redirected to one that is not
        failed             // anything else: a bad address or proxy, a broken reply, a redirect nowhere
    };

    struct Reply
    {
        Ending ending = Ending::failed;
        std::string body;          // only when complete
        std::size_t bodyBytes = 0; // of the last reply's body, as far as it was read
        std::size_t bytesRead = 0; // everything any server or proxy sent, over every request
    };

    static Reply fetch(const std::string& address, const Bounds& bounds);
};
