#pragma once

// A small HTTP server on 127.0.0.1 for the tests of the web: it takes one connection at a time,
// records each request's target and answers 200 (or the status a function gives) with the body a
// function gives (by default "OK").
// Requests from a given number on can be held until Release, which makes an upload slow at a chosen
// point. ClosedLoopbackPort holds a port on which every connection is refused.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LoopbackHttpServer {
public:
    using Responder = std::function<std::string(const std::string& target)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsListening() const { return listener_ >= 0; }
    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string BaseAddress() const;

    void SetResponder(Responder responder);
    // The status each target is answered with (200 unless the function says otherwise).
    void SetStatus(std::function<int(const std::string& target)> status);
    // Requests numbered from `index` on (0 the first) wait for Release before they are answered.
    void HoldFrom(int index);
    void Release();

    std::vector<std::string> Targets() const;
    // Waits (at most timeoutMs of real time) until count requests have arrived.
    bool WaitForRequests(size_t count, int timeoutMs) const;

private:
    void Serve();
    void Answer(int connection);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Responder responder_;
    std::function<int(const std::string&)> status_;
    std::vector<std::string> targets_;
    int holdFrom_ = -1;
    bool released_ = false;
};

class ClosedLoopbackPort {
public:
    ClosedLoopbackPort();
    ~ClosedLoopbackPort();
    std::string BaseAddress() const;

private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

// Waits (at most timeoutMs of real time) until done() is true, checking every few milliseconds.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace test_support
