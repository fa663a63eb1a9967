#include "MakersServerStandIn.h"

// The function below stands in for the library's, which curl.h otherwise wraps in a type check.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <stdexcept>

namespace
{
struct StandIn
{
    std::mutex mutex;
    bool active = false;
    curl_slist* connectTo = nullptr;
    std::string localAddress; // the local server's address for the library's address cache
    bool withholdAddresses = false;
    curl_slist* addressCache = nullptr;
    std::vector<std::string> addresses;
};

StandIn& standIn()
{
    static StandIn instance;
    return instance;
}

using SetOption = CURLcode (*)(CURL*, CURLoption, ...);

SetOption librarySetOption()
{
    static const auto function = reinterpret_cast<SetOption>(::dlsym(RTLD_NEXT, "curl_easy_setopt"));
    return function;
}

// The address as asked for, in plain HTTP, connected to the local server with no proxy.
CURLcode setAddress(CURL* handle, const char* address)
{
    const auto set = librarySetOption();
    auto& state = standIn();
    const std::lock_guard lock(state.mutex);

    if (!state.active || address == nullptr)
        return set(handle, CURLOPT_URL, address);

    state.addresses.emplace_back(address);
    std::string plain = address;
    if (plain.rfind("https://", 0) == 0)
        plain = "http://" + plain.substr(8);

    auto result = set(handle, CURLOPT_URL, plain.c_str());
    if (result == CURLE_OK)
        result = set(handle, CURLOPT_CONNECT_TO, state.connectTo);
    if (result == CURLE_OK)
        result = set(handle, CURLOPT_PROXY, "");
    return result;
}

// No proxy, whatever the check chose.
CURLcode setProxy(CURL* handle, const char* proxy)
{
    const std::lock_guard lock(standIn().mutex);
    return librarySetOption()(handle, CURLOPT_PROXY, standIn().active ? "" : proxy);
}

// The check hands over the addresses of every name it looked up; the local server's own address
// joins them, so that the library never looks up 127.0.0.1 by itself either (the check would not
// let it).
CURLcode setAddressCache(CURL* handle, curl_slist* entries)
{
    auto& state = standIn();
    const std::lock_guard lock(state.mutex);
    if (!state.active)
        return librarySetOption()(handle, CURLOPT_RESOLVE, entries);

    curl_slist_free_all(state.addressCache);
    state.addressCache = nullptr;
    if (!state.withholdAddresses)
    {
        state.addressCache = curl_slist_append(nullptr, state.localAddress.c_str());
        for (auto* entry = entries; entry != nullptr; entry = entry->next)
            state.addressCache = curl_slist_append(state.addressCache, entry->data);
    }
    return librarySetOption()(handle, CURLOPT_RESOLVE, state.addressCache);
}
} // namespace

extern "C" CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    va_list arguments;
    // The signature is the library's own, so the last named parameter is an enum; its values fit
    // an int, which is what it is passed as.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
    va_start(arguments, option);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    CURLcode result = CURLE_OK;

    // Every option takes one argument, of the type its number tells.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = librarySetOption()(handle, option, va_arg(arguments, long));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
        result = librarySetOption()(handle, option, va_arg(arguments, curl_off_t));
    else if (option == CURLOPT_URL)
        result = setAddress(handle, va_arg(arguments, const char*));
    else if (option == CURLOPT_PROXY)
        result = setProxy(handle, va_arg(arguments, const char*));
    else if (option == CURLOPT_RESOLVE)
        result = setAddressCache(handle, va_arg(arguments, curl_slist*));
    else
        result = librarySetOption()(handle, option, va_arg(arguments, void*));

    va_end(arguments);
    return result;
}

MakersServerStandIn::MakersServerStandIn(const LocalHttpServer& server, Addresses addresses)
{
    auto& state = standIn();
    const std::lock_guard lock(state.mutex);

    if (state.active)
        throw std::logic_error("one stand-in for the maker's server at a time");

    // Any host and port the check asks for is reached at the local server.
    state.connectTo = curl_slist_append(nullptr, ("::127.0.0.1:" + std::to_string(server.port())).c_str());
    state.localAddress = "127.0.0.1:" + std::to_string(server.port()) + ":127.0.0.1";
    state.withholdAddresses = addresses == Addresses::withheld;
    state.addresses.clear();
    state.active = true;
}

MakersServerStandIn::~MakersServerStandIn()
{
    auto& state = standIn();
    const std::lock_guard lock(state.mutex);
    state.active = false;
    curl_slist_free_all(state.connectTo);
    state.connectTo = nullptr;
    // The handle that was given the list is gone by now: every check ends before its stand-in.
    curl_slist_free_all(state.addressCache);
    state.addressCache = nullptr;
}

std::vector<std::string> MakersServerStandIn::requestedAddresses() const
{
    auto& state = standIn();
    const std::lock_guard lock(state.mutex);
    return state.addresses;
}
