#include "updatecheck/FeedDownload.h"

#include "updatecheck/NameLookup.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using Clock = FeedDownload::Clock;

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

struct Endpoint
{
    std::string scheme; // lower case
    std::string host;   // as the network library keys its address cache
    long port = 0;
};

struct UrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The scheme, host and port of an address, as the network library reads it: a proxy's port is
// 1080 when none is given (443 for one spoken to in HTTPS), a server's its scheme's.
std::optional<Endpoint> endpointOf(const std::string& address, bool proxy)
{
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (url == nullptr
        || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_DEFAULT_SCHEME | CURLU_NON_SUPPORT_SCHEME)
               != CURLUE_OK)
        return std::nullopt;

    Endpoint endpoint;
    for (auto [part, text] : { std::pair { CURLUPART_SCHEME, &endpoint.scheme }, { CURLUPART_HOST, &endpoint.host } })
    {
        char* value = nullptr;
        if (curl_url_get(url.get(), part, &value, 0) != CURLUE_OK)
            return std::nullopt;
        *text = lowered(value);
        curl_free(value);
    }

    char* port = nullptr;
    if (curl_url_get(url.get(), CURLUPART_PORT, &port, proxy ? 0 : CURLU_DEFAULT_PORT) == CURLUE_OK)
    {
        endpoint.port = std::strtol(port, nullptr, 10);
        curl_free(port);
    }
    else if (proxy)
        endpoint.port = endpoint.scheme == "https" ? 443 : 1080;
    else
        return std::nullopt;
    return endpoint;
}

// Whether the host is listed in no_proxy, as the network library reads that list: "*" names every
// host, and an entry names a host and the hosts in its domain.
bool exemptFromProxy(const std::string& host)
{
    auto list = environment("no_proxy");
    if (list.empty())
        list = environment("NO_PROXY");

    std::size_t from = 0;
    while (from <= list.size())
    {
        auto to = list.find_first_of(", ", from);
        if (to == std::string::npos)
            to = list.size();
        auto entry = lowered(trimmed(list.substr(from, to - from)));
        from = to + 1;
        if (entry == "*")
            return true;
        if (!entry.empty() && entry.front() == '.')
            entry.erase(0, 1);
        if (entry.empty())
            continue;
        if (host == entry
            || (host.size() > entry.size() && host.compare(host.size() - entry.size(), entry.size(), entry) == 0
                && host[host.size() - entry.size() - 1] == '.'))
            return true;
    }
    return false;
}

// The proxy the environment names for this address, chosen as the network library would choose it;
// empty when the request goes straight to the host.
std::string proxyFor(const Endpoint& target)
{
    if (exemptFromProxy(target.host))
        return {};

    const auto name = target.scheme + "_proxy";
    auto proxy = environment(name.c_str());
    if (proxy.empty() && name != "http_proxy")
    {
        auto upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        proxy = environment(upper.c_str());
    }
    if (proxy.empty())
        proxy = environment("all_proxy");
    if (proxy.empty())
        proxy = environment("ALL_PROXY");
    return proxy;
}

// What one request hears back, read under the bounds.
struct Transfer
{
    std::size_t maxBytes = 0;
    std::string body;
    std::size_t received = 0;
    bool tooLong = false;
    bool refusedCoding = false;
};

// Chunked is the only transfer coding the body may come in: the library undoes it without growing
// the body. Any other (gzip, deflate...) is refused on its header, before a byte of the body.
bool onlyChunked(const std::string& codings)
{
    std::size_t from = 0;
    while (from <= codings.size())
    {
        auto to = codings.find(',', from);
        if (to == std::string::npos)
            to = codings.size();
        const auto coding = lowered(trimmed(codings.substr(from, to - from)));
        from = to + 1;
        if (!coding.empty() && coding != "chunked")
            return false;
    }
    return true;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string line(data, size * count);
    static const std::string name = "transfer-encoding:";

    // Each reply (a redirect's, a proxy's) starts with its status line.
    if (line.rfind("HTTP/", 0) == 0)
    {
        transfer.body.clear();
        transfer.received = 0;
    }
    else if (lowered(line.substr(0, name.size())) == name && !onlyChunked(line.substr(name.size())))
    {
        transfer.refusedCoding = true;
        return 0; // ends the transfer
    }
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const auto bytes = size * count;
    if (bytes > transfer.maxBytes - transfer.body.size())
    {
        transfer.received += transfer.maxBytes - transfer.body.size() + 1;
        transfer.tooLong = true;
        return 0; // ends the transfer
    }
    transfer.body.append(data, bytes);
    transfer.received += bytes;
    return bytes;
}

struct EasyDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct ListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using List = std::unique_ptr<curl_slist, ListDeleter>;

long millisecondsUntil(Clock::time_point deadline)
{
    return std::max(
        1L, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

// The addresses of one host for the library's address cache, looked up by us under the deadline.
FeedDownload::Ending lookUpInto(List& resolve, const Endpoint& endpoint, Clock::time_point deadline)
{
    const auto found = NameLookup::lookUp(endpoint.host, deadline);
    if (found.outcome == NameLookup::Outcome::timedOut)
        return FeedDownload::Ending::lookupTimedOut;
    if (found.outcome != NameLookup::Outcome::found || found.addresses.empty())
        return FeedDownload::Ending::lookupFailed;

    std::string entry = endpoint.host + ":" + std::to_string(endpoint.port) + ":";
    for (std::size_t i = 0; i < found.addresses.size(); ++i)
        entry += (i > 0 ? "," : "") + found.addresses[i];

    auto* grown = curl_slist_append(resolve.get(), entry.c_str());
    if (grown == nullptr)
        return FeedDownload::Ending::failed;
    resolve.release();
    resolve.reset(grown);
    return FeedDownload::Ending::complete;
}
} // namespace

FeedDownload::Reply FeedDownload::fetch(const std::string& address, const Bounds& bounds)
{
    const auto start = Clock::now();
    const auto deadline = start + bounds.wholeCheck;

    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (handle == nullptr)
        return {};

    auto* version = curl_version_info(CURLVERSION_NOW);
    const std::string userAgent = std::string("curl/") + (version != nullptr ? version->version : "");

    Transfer transfer;
    transfer.maxBytes = bounds.maxBytes;
    std::string current = address;
    List resolve;

    for (int hop = 0;; ++hop)
    {
        const auto target = endpointOf(current, false);
        if (!target || (target->scheme != "http" && target->scheme != "https"))
            return {};

        // The host the connection is made to, looked up here within the connection time-out: the
        // proxy's, or the target's; a proxy that resolves names itself is not asked to.
        const auto proxy = proxyFor(*target);
        const auto lookupDeadline = std::min(deadline, Clock::now() + bounds.connectionTimeout);
        std::vector<Endpoint> toLookUp;
        if (!proxy.empty())
        {
            const auto proxyEndpoint = endpointOf(proxy, true);
            if (!proxyEndpoint)
                return {};
            toLookUp.push_back(*proxyEndpoint);
            if (proxyEndpoint->scheme == "socks4" || proxyEndpoint->scheme == "socks5")
                toLookUp.push_back(*target);
        }
        else
            toLookUp.push_back(*target);

        for (const auto& endpoint : toLookUp)
            if (const auto ending = lookUpInto(resolve, endpoint, lookupDeadline); ending != Ending::complete)
                return { ending, {}, 0 };

        auto* easy = handle.get();
        const bool set =
            curl_easy_setopt(easy, CURLOPT_URL, current.c_str()) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_NOPROXY, "") == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve.get()) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(bounds.connectionTimeout.count()))
                   == CURLE_OK
            // A reply slower than 100 bytes a second for the connection time-out is given up, as before.
            && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 100L) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                                static_cast<long>((bounds.connectionTimeout.count() + 999) / 1000))
                   == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millisecondsUntil(deadline)) == CURLE_OK;
        if (!set)
            return {};

        const auto result = curl_easy_perform(easy);
        Reply reply { Ending::failed, {}, transfer.received };
        if (transfer.tooLong)
            reply.ending = Ending::tooLong;
        else if (transfer.refusedCoding)
            reply.ending = Ending::refusedCoding;
        else if (result == CURLE_OPERATION_TIMEDOUT)
            reply.ending = Ending::timedOut;
        if (result != CURLE_OK)
            return reply;

        char* location = nullptr;
        if (hop < bounds.maxRedirects && curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK
            && location != nullptr)
        {
            current = location;
            continue;
        }

        reply.ending = Ending::complete;
        reply.body = std::move(transfer.body);
        return reply;
    }
}
