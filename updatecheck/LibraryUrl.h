#pragma once

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

// An address taken apart by the network library's own reader, so that the download sees in it
// exactly what the library will: the scheme, the host it looks up, the port it connects to.
class LibraryUrl
{
public:
    // Nothing when the library cannot read the text so (flags: the reader's CURLU_ options).
    static std::optional<LibraryUrl> read(const std::string& text, unsigned int flags);

    // Where a redirect to `location` (absolute, or relative to this address) leads.
    std::optional<LibraryUrl> follow(const std::string& location) const;

    // One part as the library gives it (flags: CURLU_DEFAULT_PORT, CURLU_URLDECODE ...).
    std::optional<std::string> part(CURLUPart which, unsigned int flags = 0) const;

    // The host as the library looks it up: an IPv6 literal without its brackets.
    std::optional<std::string> hostLookedUp(unsigned int flags = 0) const;

private:
    struct Deleter
    {
        void operator()(CURLU* url) const { curl_url_cleanup(url); }
    };

    explicit LibraryUrl(CURLU* parsed) : handle(parsed) {}

    std::unique_ptr<CURLU, Deleter> handle;
};
