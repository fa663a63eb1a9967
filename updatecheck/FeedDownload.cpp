#include "updatecheck/FeedDownload.h"

#include "updatecheck/GuardedConnections.h"
#include "updatecheck/LibraryUrl.h"
#include "updatecheck/NameLookup.h"
#include "updatecheck/ProxySetting.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace
{
using Clock = FeedDownload::Clock;
using Ending = FeedDownload::Ending;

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

// An address as the network library reads it: the whole of it as handed over, its scheme, and the
// host and port it connects to.
struct Target
{
    std::string address;
    std::string scheme;
    std::string host;
    long port = 0;
};

std::optional<Target> targetOf(const std::optional<LibraryUrl>& url)
{
    if (!url)
        return std::nullopt;
    const auto address = url->part(CURLUPART_URL);
    const auto scheme = url->part(CURLUPART_SCHEME);
    const auto host = url->hostLookedUp();
    const auto port = url->part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!address || !scheme || !host || !port)
        return std::nullopt;
    return Target { *address, lowered(*scheme), *host, std::strtol(port->c_str(), nullptr, 10) };
}

// What one request hears back, read under the caps.
struct Transfer
{
    std::size_t maxBytes = 0;
    std::size_t maxOtherBytes = 0;

    std::string body;
    std::size_t bodyBytes = 0;
    std::size_t otherBytes = 0;
    std::optional<std::string> location; // of the latest reply
    bool tooLong = false;
    bool tooMuchBesideBody = false;
    bool refusedCoding = false;
    bool lookupByLibrary = false;

    void startRequest()
    {
        body.clear();
        bodyBytes = otherBytes = 0;
        location.reset();
    }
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

bool startsWithName(const std::string& line, const std::string& name)
{
    return line.size() >= name.size() && lowered(line.substr(0, name.size())) == name;
}

// Every line that is not body: status lines, headers, informational replies, a proxy's reply to
// CONNECT and the trailers after a chunked body.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const auto bytes = size * count;
    transfer.otherBytes += bytes;
    if (transfer.otherBytes > transfer.maxOtherBytes)
    {
        transfer.tooMuchBesideBody = true;
        return 0; // ends the transfer
    }

    const std::string line(data, bytes);
    static const std::string codingName = "transfer-encoding:";
    static const std::string locationName = "location:";

    // Each reply (a proxy's, an informational one, the last) starts with its status line.
    if (line.rfind("HTTP/", 0) == 0)
    {
        transfer.body.clear();
        transfer.bodyBytes = 0;
        transfer.location.reset();
    }
    else if (startsWithName(line, codingName) && !onlyChunked(line.substr(codingName.size())))
    {
        transfer.refusedCoding = true;
        return 0;
    }
    else if (startsWithName(line, locationName) && !transfer.location)
        transfer.location = trimmed(line.substr(locationName.size()));
    return bytes;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const auto bytes = size * count;
    if (bytes > transfer.maxBytes - transfer.body.size())
    {
        transfer.bodyBytes += transfer.maxBytes - transfer.body.size() + 1;
        transfer.tooLong = true;
        return 0; // ends the transfer
    }
    transfer.body.append(data, bytes);
    transfer.bodyBytes += bytes;
    return bytes;
}

// The library is about to look a name up by itself: every name it needs was handed over, so
// this is one it reads otherwise than the download did. It is not let: nothing could end it.
int onLibraryLookup(void*, void*, void* user)
{
    static_cast<Transfer*>(user)->lookupByLibrary = true;
    return 1;
}

struct Progress
{
    const GuardedConnections& connections;
    Clock::time_point deadline;
};

// Called between the library's steps: ends the transfer at once when a connection was cut or the
// deadline passed, before the library notices by itself.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& progress = *static_cast<const Progress*>(user);
    return progress.connections.cut() != GuardedConnections::Cut::none || Clock::now() >= progress.deadline ? 1 : 0;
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

// The names of one download, each looked up once, under the deadline, and handed over to the
// library's address cache for the port it will connect to.
class Addresses
{
public:
    Ending add(const std::string& host, long port, Clock::time_point deadline)
    {
        const auto key = lowered(host);
        auto known = found.find(key);
        if (known == found.end())
        {
            const auto result = NameLookup::lookUp(host, deadline);
            if (result.outcome == NameLookup::Outcome::timedOut)
                return Ending::lookupTimedOut;
            if (result.outcome != NameLookup::Outcome::found || result.addresses.empty())
                return Ending::lookupFailed;
            known = found.emplace(key, result.addresses).first;
        }

        // The cache cannot hold an IPv6 literal by name: it stands for any name on its port, and
        // the library reads such an address itself without asking anyone.
        std::string entry = (host.find(':') != std::string::npos ? "*" : host) + ":" + std::to_string(port) + ":";
        for (std::size_t i = 0; i < known->second.size(); ++i)
            entry += (i > 0 ? "," : "") + known->second[i];
        if (!handedOver.insert(entry).second)
            return Ending::complete;

        auto* grown = curl_slist_append(list.get(), entry.c_str());
        if (grown == nullptr)
            return Ending::failed;
        list.release();
        list.reset(grown);
        return Ending::complete;
    }

    curl_slist* entries() const { return list.get(); }

    // What a name added before was found at.
    const std::vector<std::string>& of(const std::string& host) const { return found.at(lowered(host)); }

private:
    std::map<std::string, std::vector<std::string>> found;
    std::set<std::string> handedOver;
    List list;
};

// Why a request the library ended with an error ended.
Ending endingOf(CURLcode result, const Transfer& transfer, const GuardedConnections& connections,
                Clock::time_point deadline)
{
    if (transfer.tooLong)
        return Ending::tooLong;
    if (transfer.tooMuchBesideBody || connections.cut() == GuardedConnections::Cut::tooManyBytes)
        return Ending::tooMuchBesideBody;
    if (transfer.refusedCoding)
        return Ending::refusedCoding;
    if (connections.cut() == GuardedConnections::Cut::deadline || result == CURLE_OPERATION_TIMEDOUT
        || Clock::now() >= deadline)
        return Ending::timedOut;
    if (transfer.lookupByLibrary)
        return Ending::lookupByLibrary;
    if (result == CURLE_COULDNT_CONNECT)
        return connections.lastConnectionTimedOut() ? Ending::timedOut : Ending::connectFailed;
    return Ending::failed;
}
} // namespace

FeedDownload::Reply FeedDownload::fetch(const std::string& address, const Bounds& bounds)
{
    const auto deadline = Clock::now() + bounds.wholeCheck;

    // Declared before the handle, so that the handle has closed its connections when they go.
    GuardedConnections connections(deadline, bounds.connectionTimeout, bounds.maxBytes + bounds.maxOtherBytes);
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (handle == nullptr)
        return {};
    auto* easy = handle.get();

    auto* version = curl_version_info(CURLVERSION_NOW);
    const std::string userAgent = std::string("curl/") + (version != nullptr ? version->version : "");

    Transfer transfer;
    transfer.maxBytes = bounds.maxBytes;
    transfer.maxOtherBytes = bounds.maxOtherBytes;
    Progress progress { connections, deadline };

    const bool set =
        connections.attach(easy) && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_NOPROXY, "") == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_RESOLVER_START_FUNCTION, onLibraryLookup) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_RESOLVER_START_DATA, &transfer) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &progress) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(bounds.connectionTimeout.count()))
               == CURLE_OK
        // A reply slower than 100 bytes a second for the connection time-out is given up, as before.
        && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 100L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                            static_cast<long>((bounds.connectionTimeout.count() + 999) / 1000))
               == CURLE_OK;
    if (!set)
        return {};

    auto url = LibraryUrl::read(address, CURLU_DEFAULT_SCHEME | CURLU_NON_SUPPORT_SCHEME);
    auto target = targetOf(url);
    const bool secureOnly = target && target->scheme == "https";
    Addresses addresses;

    for (int hop = 0;; ++hop)
    {
        if (!target || (target->scheme != "http" && target->scheme != "https"))
            return { Ending::failed, {}, 0, connections.bytesRead() };

        // The hosts the library will connect to or ask about, looked up here within the connection
        // time-out: the proxy's (and the target's too when the proxy takes addresses only), or the
        // target's.
        const auto proxyText = ProxySetting::textFor(target->scheme, target->host);
        std::vector<std::pair<std::string, long>> toLookUp;
        if (!proxyText.empty())
        {
            const auto proxy = ProxySetting::read(proxyText);
            if (!proxy)
                return { Ending::failed, {}, 0, connections.bytesRead() };
            toLookUp.emplace_back(proxy->host, proxy->port);
            if (proxy->targetLookedUpLocally())
                toLookUp.emplace_back(target->host, target->port);
        }
        else
            toLookUp.emplace_back(target->host, target->port);

        const auto lookupDeadline = std::min(deadline, Clock::now() + bounds.connectionTimeout);
        for (const auto& [host, port] : toLookUp)
            if (const auto ending = addresses.add(host, port, lookupDeadline); ending != Ending::complete)
                return { ending, {}, 0, connections.bytesRead() };

        if (curl_easy_setopt(easy, CURLOPT_URL, target->address.c_str()) != CURLE_OK
            || curl_easy_setopt(easy, CURLOPT_PROXY, proxyText.c_str()) != CURLE_OK
            || curl_easy_setopt(easy, CURLOPT_RESOLVE, addresses.entries()) != CURLE_OK
            || curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millisecondsUntil(deadline)) != CURLE_OK)
            return { Ending::failed, {}, 0, connections.bytesRead() };

        // The library connects to the first name: to the proxy, or to the target.
        transfer.startRequest();
        connections.startRequest(addresses.of(toLookUp.front().first), toLookUp.front().second);
        const auto result = curl_easy_perform(easy);
        if (result != CURLE_OK)
            return {
                endingOf(result, transfer, connections, deadline), {}, transfer.bodyBytes, connections.bytesRead()
            };

        // A redirect's body is never the feed: the redirect is followed, or the download fails.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400)
        {
            Ending ending = Ending::failed;
            if (hop >= bounds.maxRedirects)
                ending = Ending::tooManyRedirects;
            else if (transfer.location)
            {
                // Read against the address that was asked for, as the library reads it.
                url = url->follow(*transfer.location);
                target = targetOf(url);
                if (target && secureOnly && target->scheme != "https")
                    ending = Ending::insecureRedirect;
                else
                    continue;
            }
            return { ending, {}, transfer.bodyBytes, connections.bytesRead() };
        }

        return { Ending::complete, std::move(transfer.body), transfer.bodyBytes, connections.bytesRead() };
    }
}
