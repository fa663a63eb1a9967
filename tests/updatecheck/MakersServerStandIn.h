#pragma once

#include "LocalHttpServer.h"
#include "ScriptedResolver.h"

#include <string>
#include <vector>

// Puts a local server in the place of the maker's web server for the editor's own update check,
// unchanged: this test program's stand-in for the network library's curl_easy_setopt sees the
// address the check asks for, and lets the library ask for it in plain HTTP from 127.0.0.1 (no
// proxy, the local address handed over with the check's own), keeping the method, path, host name
// and headers. The server so sees the request the
// editor really makes, which encryption would otherwise hide. The check's own name lookup answers
// 127.0.0.1, so no query leaves the machine. One at a time, for the life of the object; without
// one, every option passes unchanged.
class MakersServerStandIn
{
public:
    // Withheld, no address at all reaches the library's cache, as when the library reads a name
    // otherwise than the check does: the library must then look 127.0.0.1 up by itself.
    enum class Addresses
    {
        handedOver,
        withheld
    };

    explicit MakersServerStandIn(const LocalHttpServer& server, Addresses addresses = Addresses::handedOver);
    ~MakersServerStandIn();

    MakersServerStandIn(const MakersServerStandIn&) = delete;
    MakersServerStandIn& operator=(const MakersServerStandIn&) = delete;

    // Every address the network library was asked for, as asked, in order.
    std::vector<std::string> requestedAddresses() const;

private:
    ScriptedResolver::Scope resolver { ScriptedResolver::Script::answerLoopback };
};
