#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server for one test, on 127.0.0.1 and a port the system picks, so tests can run
// in parallel processes. It runs on its own thread and always stops in its destructor.
class LocalHttpServer
{
public:
    enum class Behaviour
    {
        answer,       // the n-th connection gets the n-th reply(the last one repeats), then closes
        neverAnswer,  // accepts and reads every request but never writes a byte
        refuse        // the port is bound but nobody listens: connections are refused
    };

    explicit LocalHttpServer(std::vector<std::string> replies);
    explicit LocalHttpServer(Behaviour behaviour);
    ~LocalHttpServer();

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return boundPort; }

    // "http://127.0.0.1:<port><path>"
    juce::String url(const juce::String& path) const;

    // The first line of every complete request received so far, in order.
    std::vector<std::string> requestLines() const;

    // Waits until at least count requests have arrived; false when timeoutMs passes first.
    bool waitForRequests(size_t count, int timeoutMs) const;

    // A whole HTTP/1.1 reply with the given status, body and extra header lines("Name: value\r\n").
    static std::string reply(int status, const std::string& body, const std::string& extraHeaders = {});

private:
    LocalHttpServer(Behaviour behaviour, std::vector<std::string> replies);

    void serve();
    void answer(int clientFd, size_t requestIndex);

    const Behaviour behaviour;
    const std::vector<std::string> replies;
    int listenFd = -1;
    int boundPort = 0;
    std::atomic<bool> stopping { false };

    mutable std::mutex mutex;
    mutable std::condition_variable requestArrived;
    std::vector<std::string> requests;

    std::thread thread;
};
