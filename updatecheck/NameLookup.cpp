/*
 * Looks up a host name under a deadline. A numeric address comes back at once. Otherwise a
 * resolver is started and waited for: glibc's asynchronous lookup, or one made by a test's factory
 * installed through Replacement. A resolver still running at the deadline is moved to a
 * process-wide abandoned list rather than freed. Each later lookUp, and abandonedStillHeld, frees
 * those that have since finished. socketAddress turns one of the returned texts into a socket
 * address to connect to.
 */
#include "updatecheck/NameLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUN_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZUN_LEAK_CHECKED 1
#endif
#if defined(ZUN_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
// glibc's asynchronous lookup: its own thread does the work and writes the answer into the request
// block. Nothing of ours is called back (no notification), so a module that is unloaded while a
// lookup runs leaves only the C library's code running.
class SystemResolver final : public NameLookup::Resolver
{
public:
    bool start(const std::string& host) override
    {
        // The name and hints are kept in members because the request block points at them, and the
        // lookup thread reads them after start has returned.
        name = host;
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        block.ar_name = name.c_str();
        block.ar_request = &hints;
        gaicb* list[] = { &block };
        // GAI_NOWAIT returns as soon as the request is queued. The null sigevent asks for no
        // notification.
        return ::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) == 0;
    }

    bool waitUntil(NameLookup::Clock::time_point deadline) override
    {
        for (;;)
        {
            // Checked before the time left, so a lookup that ended just after the deadline still
            // counts as finished.
            if (isFinished())
                return true;
            const auto left = deadline - NameLookup::Clock::now();
            if (left <= NameLookup::Clock::duration::zero())
                return false;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            // For example, 1.5 s left becomes {1, 500000000}. gai_suspend's return is ignored: an
            // interruption or early wake-up only goes round the loop again.
            const timespec wait { static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000) };
            const gaicb* list[] = { &block };
            ::gai_suspend(list, 1, &wait);
        }
    }

    NameLookup::Result result() override
    {
        NameLookup::Result found;
        // Any error, including a name with no addresses, gives notFound with an empty list.
        if (::gai_error(&block) != 0)
            return found;

        for (const auto* entry = block.ar_result; entry != nullptr; entry = entry->ai_next)
        {
            char text[INET6_ADDRSTRLEN] = {};
            const void* address = nullptr;
            if (entry->ai_family == AF_INET)
                address = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
            else if (entry->ai_family == AF_INET6)
                address = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
            if (address == nullptr || ::inet_ntop(entry->ai_family, address, text, sizeof(text)) == nullptr)
                continue;
            const auto numeric = entry->ai_family == AF_INET6 ? "[" + std::string(text) + "]" : std::string(text);
            if (std::find(found.addresses.begin(), found.addresses.end(), numeric) == found.addresses.end())
                found.addresses.push_back(numeric);
        }
        // Even with no error, entries that yield no text leave the outcome notFound.
        if (!found.addresses.empty())
            found.outcome = NameLookup::Outcome::found;
        return found;
    }

    bool isFinished() override { return ::gai_error(&block) != EAI_INPROGRESS; }

    ~SystemResolver() override
    {
        // ar_result is only read here. The destructor runs after start failed, with the block
        // still zeroed, or once the lookup has ended.
        if (block.ar_result != nullptr)
            ::freeaddrinfo(block.ar_result);
    }

private:
    std::string name;
    addrinfo hints {};
    gaicb block {};
};

NameLookup::Resolver* makeSystemResolver()
{
    return new SystemResolver;
}

// Atomic because Replacement may swap the factory while lookUp loads it.
std::atomic<NameLookup::Replacement::Factory> replacement { nullptr };

// Requests given up while the system may still write into them, freed once they have ended. One
// still running when the module is unloaded is left where the lookup thread writes, for good.
struct Abandoned
{
    std::mutex mutex;
    std::vector<NameLookup::Resolver*> resolvers;

    // At static destruction only finished requests are deleted. Any still running stay allocated.
    ~Abandoned()
    {
        for (auto* resolver : resolvers)
            if (resolver->isFinished())
                delete resolver;
    }
};

Abandoned& abandoned()
{
    static Abandoned list;
    return list;
}

void freeFinishedAbandoned()
{
    auto& list = abandoned();
    const std::lock_guard lock(list.mutex);
    auto& held = list.resolvers;
    // Deletes each finished resolver as remove_if drops it, all under the list's mutex.
    held.erase(std::remove_if(held.begin(), held.end(),
                              [](NameLookup::Resolver* resolver) {
                                  if (!resolver->isFinished())
                                      return false;
                                  delete resolver;
                                  return true;
                              }),
               held.end());
}

void abandon(NameLookup::Resolver* resolver)
{
#if defined(ZUN_LEAK_CHECKED)
    // It outlives the process when the lookup never ends; that is the price of not waiting for it.
    __lsan_ignore_object(resolver);
#endif
    auto& list = abandoned();
    const std::lock_guard lock(list.mutex);
    list.resolvers.push_back(resolver);
}

// IPv4 text is kept as given. IPv6 is accepted with or without brackets and always returned
// bracketed. The buffer fits the larger of the two address forms.
bool isNumericAddress(const std::string& host, std::string& numeric)
{
    unsigned char bytes[sizeof(in6_addr)];
    if (::inet_pton(AF_INET, host.c_str(), bytes) == 1)
    {
        numeric = host;
        return true;
    }
    const auto bare =
        host.size() > 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
    if (::inet_pton(AF_INET6, bare.c_str(), bytes) == 1)
    {
        numeric = "[" + bare + "]";
        return true;
    }
    return false;
}
} // namespace

// The factory is installed and the one before it is kept. Nested Replacements restore correctly
// only when they end in reverse order.
NameLookup::Replacement::Replacement(Factory factory) : previous(replacement.exchange(factory))
{
}

NameLookup::Replacement::~Replacement()
{
    replacement.store(previous);
}

NameLookup::Result NameLookup::lookUp(const std::string& host, Clock::time_point deadline)
{
    std::string numeric;
    if (isNumericAddress(host, numeric))
        return { Outcome::found, { numeric } };

    // Finished abandoned requests are freed on every lookup that goes to a resolver.
    freeFinishedAbandoned();

    const auto factory = replacement.load();
    std::unique_ptr<Resolver> resolver((factory != nullptr ? factory : makeSystemResolver)());
    // A factory that returns null, or a lookup that cannot start, gives the default result:
    // notFound with no addresses.
    if (resolver == nullptr || !resolver->start(host))
        return {};

    if (resolver->waitUntil(deadline))
        return resolver->result();

    // The lookup thread may still write into the request: it stays allocated until it has ended.
    abandon(resolver.release());
    return { Outcome::timedOut, {} };
}

std::size_t NameLookup::abandonedStillHeld()
{
    // Finished requests are freed first, so the count is only of those still running.
    freeFinishedAbandoned();
    auto& list = abandoned();
    const std::lock_guard lock(list.mutex);
    return list.resolvers.size();
}

bool NameLookup::socketAddress(const std::string& found, long port, sockaddr_storage& address, socklen_t& length)
{
    // The whole storage is zeroed, so fields left unset here, such as sin6_scope_id, are zero.
    address = {};
    const auto bare =
        found.size() > 2 && found.front() == '[' && found.back() == ']' ? found.substr(1, found.size() - 2) : found;
    auto& in4 = reinterpret_cast<sockaddr_in&>(address);
    auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
    if (::inet_pton(AF_INET, bare.c_str(), &in4.sin_addr) == 1)
    {
        in4.sin_family = AF_INET;
        in4.sin_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(in4);
        return true;
    }
    if (::inet_pton(AF_INET6, bare.c_str(), &in6.sin6_addr) == 1)
    {
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(in6);
        return true;
    }
    return false;
}
