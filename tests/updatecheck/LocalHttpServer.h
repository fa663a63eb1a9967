#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A tiny HTTP server for one test, on 127.0.0.1 and a port the system picks, so tests can run
// in parallel processes. It runs on its own thread and always stops in its destructor.
class LocalHttpServer
{
public:
    enum class Behaviour
    {
        answer,      // the n-th connection gets the n-th reply(the last one repeats), then closes
        neverAnswer, // accepts and reads every request but never writes a byte
        refuse,      // the port is bound but nobody listens: connections are refused
        stream       // the reply is sent piece by piece(see StreamedReply)
    };

    // A reply of any length at any pace: the head, then piece(0), piece(1) ... each after the
    // pause, until a piece is empty, the client goes away or the server stops.
    struct StreamedReply
    {
        StreamedReply(std::string replyHead, std::function<std::string(size_t index)> pieceAt,
                      std::chrono::milliseconds pauseBeforeEach)
            : head(std::move(replyHead)),
              piece(std::move(pieceAt)),
              pause(pauseBeforeEach)
        {
        }

        std::string head; // status line and header lines, ending in the empty line
        std::function<std::string(size_t index)> piece;
        std::chrono::milliseconds pause;
    };

    explicit LocalHttpServer(std::vector<std::string> replies);
    explicit LocalHttpServer(Behaviour behaviour);
    explicit LocalHttpServer(StreamedReply reply);
    // On a fixed port, for a client that finds the server there by a rule of its own: the port is
    // taken on a loopback address (127.x.y.z) that no other server holds, so parallel tests meet
    // no server but their own.
    LocalHttpServer(StreamedReply reply, int fixedPort);
    ~LocalHttpServer();

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return boundPort; }
    // The loopback address the server listens on: 127.0.0.1 unless its port is fixed.
    const std::string& address() const { return boundAddress; }

    // "http://<address>:<port><path>"
    juce::String url(const juce::String& path) const;

    // The first line of every complete request received so far, in order.
    std::vector<std::string> requestLines() const;

    // The whole head(request line and header lines) of every complete request so far, in order.
    std::vector<std::string> requestHeads() const;

    // Bytes of replies the system has taken from the server so far.
    size_t bytesSent() const { return sent.load(); }

    // Waits until at least count requests have arrived; false when timeoutMs passes first.
    bool waitForRequests(size_t count, int timeoutMs) const;

    // A whole HTTP/1.1 reply with the given status, body and extra header lines("Name: value\r\n").
    static std::string reply(int status, const std::string& body, const std::string& extraHeaders = {});

private:
    LocalHttpServer(Behaviour behaviour, std::vector<std::string> replies, StreamedReply streamed, int fixedPort = 0);
    bool listenOn(const std::string& address, int port);
    static StreamedReply noStream();

    void serve();
    void answer(int clientFd, size_t requestIndex);
    void streamTo(int clientFd);
    bool sendAll(int clientFd, const std::string& bytes);

    const Behaviour behaviour;
    const std::vector<std::string> replies;
    const StreamedReply streamed;
    std::atomic<size_t> sent { 0 };
    int listenFd = -1;
    std::string boundAddress = "127.0.0.1";
    int boundPort = 0;
    std::atomic<bool> stopping { false };

    mutable std::mutex mutex;
    mutable std::condition_variable requestArrived;
    std::vector<std::string> requests; // the heads

    std::thread thread;
};
