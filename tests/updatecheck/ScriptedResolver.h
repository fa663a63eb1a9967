#pragma once

#include "updatecheck/NameLookup.h"

#include <cstddef>
#include <string>
#include <vector>

// Stands in for the system's name resolver while a Scope lives, so that no test sends a query out of
// the machine, and so that a resolver that never answers can be had without one.
class ScriptedResolver final : public NameLookup::Resolver
{
public:
    enum class Script
    {
        notFound,           // every name is unknown
        answerLoopback,     // every name is the scope's addresses (the loopback address unless given)
        answerLoopbackOnce, // the first lookup is answered so, no later one ends until the scope does
        neverAnswer         // no lookup ends until the scope does
    };

    class Scope
    {
    public:
        explicit Scope(Script script, std::string loopbackAddress = "127.0.0.1");
        // Names answered with these addresses, in this order (numeric, IPv6 ones in brackets).
        Scope(Script script, std::vector<std::string> addresses);
        ~Scope();

        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        NameLookup::Replacement replacement;
        std::vector<std::string> previousAddresses;
    };

    // Every host asked for since the program started, in order.
    static std::vector<std::string> hostsAsked();

    explicit ScriptedResolver(Script toFollow) : script(toFollow) {}

    bool start(const std::string& host) override;
    bool waitUntil(NameLookup::Clock::time_point deadline) override;
    NameLookup::Result result() override;
    bool isFinished() override;

private:
    Script script;
    unsigned generation = 0; // of the stalled lookups: which scope released them
};
