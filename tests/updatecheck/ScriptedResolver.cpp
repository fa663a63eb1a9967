#include "ScriptedResolver.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace
{
struct Shared
{
    std::mutex mutex;
    std::condition_variable released;
    std::vector<std::string> hosts;
    unsigned releasedGeneration = 0; // stalled lookups started before this ended with their scope
    std::vector<std::string> answer { "127.0.0.1" };
    bool answeredOnce = false; // by a resolver that answers only once
};

// Never destroyed: the lookups given up by the code under test are asked about until the very end.
Shared& shared()
{
    static auto* const state = new Shared;
    return *state;
}

template <ScriptedResolver::Script script>
NameLookup::Resolver* make()
{
    return new ScriptedResolver(script);
}

NameLookup::Replacement::Factory factoryFor(ScriptedResolver::Script script)
{
    switch (script)
    {
        case ScriptedResolver::Script::notFound: return make<ScriptedResolver::Script::notFound>;
        case ScriptedResolver::Script::answerLoopback: return make<ScriptedResolver::Script::answerLoopback>;
        case ScriptedResolver::Script::answerLoopbackOnce: return make<ScriptedResolver::Script::answerLoopbackOnce>;
        case ScriptedResolver::Script::neverAnswer: break;
    }
    return make<ScriptedResolver::Script::neverAnswer>;
}
} // namespace

ScriptedResolver::Scope::Scope(Script script, std::string loopbackAddress)
    : Scope(script, std::vector<std::string> { std::move(loopbackAddress) })
{
}

ScriptedResolver::Scope::Scope(Script script, std::vector<std::string> addresses) : replacement(factoryFor(script))
{
    auto& state = shared();
    const std::lock_guard lock(state.mutex);
    previousAddresses = std::exchange(state.answer, std::move(addresses));
    state.answeredOnce = false;
}

ScriptedResolver::Scope::~Scope()
{
    auto& state = shared();
    {
        const std::lock_guard lock(state.mutex);
        ++state.releasedGeneration;
        state.answer = previousAddresses;
    }
    state.released.notify_all();
}

std::vector<std::string> ScriptedResolver::hostsAsked()
{
    auto& state = shared();
    const std::lock_guard lock(state.mutex);
    return state.hosts;
}

bool ScriptedResolver::start(const std::string& host)
{
    auto& state = shared();
    const std::lock_guard lock(state.mutex);
    state.hosts.push_back(host);
    generation = state.releasedGeneration;
    if (script == Script::answerLoopbackOnce)
        script = std::exchange(state.answeredOnce, true) ? Script::neverAnswer : Script::answerLoopback;
    return true;
}

bool ScriptedResolver::waitUntil(NameLookup::Clock::time_point deadline)
{
    if (script != Script::neverAnswer)
        return true;

    auto& state = shared();
    std::unique_lock lock(state.mutex);
    return state.released.wait_until(lock, deadline, [this, &state] { return state.releasedGeneration != generation; });
}

NameLookup::Result ScriptedResolver::result()
{
    if (script == Script::answerLoopback)
    {
        auto& state = shared();
        const std::lock_guard lock(state.mutex);
        return { NameLookup::Outcome::found, state.answer };
    }
    return {};
}

bool ScriptedResolver::isFinished()
{
    if (script != Script::neverAnswer)
        return true;

    auto& state = shared();
    const std::lock_guard lock(state.mutex);
    return state.releasedGeneration != generation;
}
