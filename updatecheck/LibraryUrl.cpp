/*
 * Wraps the network library's URL parser in an owned handle. read parses a text into a new handle,
 * and follow copies the current handle and sets the redirect location on the copy, so a relative
 * target resolves against this address. part and hostLookedUp read single components back out.
 */
#include "updatecheck/LibraryUrl.h"

std::optional<LibraryUrl> LibraryUrl::read(const std::string& text, unsigned int flags)
{
    LibraryUrl parsed(curl_url());
    if (parsed.handle == nullptr || curl_url_set(parsed.handle.get(), CURLUPART_URL, text.c_str(), flags) != CURLUE_OK)
        return std::nullopt;
    return parsed;
}

std::optional<LibraryUrl> LibraryUrl::follow(const std::string& location) const
{
    // As the library reads a redirect's target: spaces and the like encoded, any scheme taken apart.
    LibraryUrl next(curl_url_dup(handle.get()));
    if (next.handle == nullptr
        || curl_url_set(next.handle.get(), CURLUPART_URL, location.c_str(), CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME)
               != CURLUE_OK)
        return std::nullopt;
    return next;
}

std::optional<std::string> LibraryUrl::part(CURLUPart which, unsigned int flags) const
{
    char* value = nullptr;
    if (curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK)
        return std::nullopt;
    // The library allocates the returned value, so it is copied into a std::string and then
    // released with curl_free.
    std::string text = value;
    curl_free(value);
    return text;
}

std::optional<std::string> LibraryUrl::hostLookedUp(unsigned int flags) const
{
    auto host = part(CURLUPART_HOST, flags);
    // The size check keeps "[]" as it is. "[::1]" becomes "::1", the form the resolver takes.
    if (host && host->size() > 2 && host->front() == '[' && host->back() == ']')
        *host = host->substr(1, host->size() - 2);
    return host;
}
