#pragma once

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// Keeps the effect's update check off the network for one test, in this process and in the
// programs it starts: HTTPS requests go through a proxy on 127.0.0.1 whose port this object holds
// without listening on it, so each is refused at once.
class OfflineNetwork
{
public:
    OfflineNetwork()
    {
        socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);

        if (socketFd < 0 || ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot hold a port on 127.0.0.1");

        ::setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str(), 1);
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
    }

    ~OfflineNetwork()
    {
        if (socketFd >= 0)
            ::close(socketFd);
    }

    OfflineNetwork(const OfflineNetwork&) = delete;
    OfflineNetwork& operator=(const OfflineNetwork&) = delete;

private:
    int socketFd = -1;
};
