/*
 * One background thread accepts, answers and closes connections in turn, while the test's own
 * thread sets the answers and reads the recorded targets. mutex_ guards what the two share, and
 * changed_ signals both a newly recorded target and the end of a hold. Accepting and reading both
 * poll in slices of 10 ms, so the thread notices stop_ soon even when no client says anything.
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace test_support {

namespace {

constexpr size_t kMaxRequestBytes = 64 * 1024;

uint16_t BoundPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// The caller owns the returned socket; -1 means that none is left open.
int BindLoopback() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so test programs running side by side do not
    // collide; BoundPort asks afterwards which one it was.
    address.sin_port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(s);
        return -1;
    }
    return s;
}

void SendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error here, where SIGPIPE would end the test program.
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = BindLoopback();
    if (listener_ < 0) return;
    if (listen(listener_, 8) != 0) {
        close(listener_);
        listener_ = -1;
        return;
    }
    port_ = BoundPort(listener_);
    // Started last, because Serve reads listener_ without the lock.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // stop_ is set before Release so that a held Answer, once woken, returns without replying. The
    // join comes before the close, so the thread never polls a closed descriptor.
    stop_ = true;
    Release();
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::string LoopbackHttpServer::BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackHttpServer::SetResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    responder_ = std::move(responder);
}

void LoopbackHttpServer::SetStatus(std::function<int(const std::string& target)> status) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = std::move(status);
}

// Requests are counted from the server's start, not from this call: HoldFrom(2) holds the third
// request ever received. Clearing released_ lets a new hold work after an earlier Release.
void LoopbackHttpServer::HoldFrom(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    holdFrom_ = index;
    released_ = false;
}

void LoopbackHttpServer::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

std::vector<std::string> LoopbackHttpServer::Targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

// A target is recorded before its request is held or answered, so a held request counts here too.
bool LoopbackHttpServer::WaitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return targets_.size() >= count; });
}

void LoopbackHttpServer::Serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 10) <= 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        close(connection);
    }
}

void LoopbackHttpServer::Answer(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes && !stop_) {
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, 10) <= 0) continue;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /a HTTP/1.1" has its spaces at 3 and 6, which gives the two characters from 4, "/a".
    // With no space at all, firstSpace + 1 wraps to 0 and the second search fails as well.
    const size_t firstSpace = request.find(' ');
    const size_t secondSpace = request.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return;
    const std::string target = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    Responder responder;
    std::function<int(const std::string&)> status;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const int index = static_cast<int>(targets_.size());
        targets_.push_back(target);
        changed_.notify_all();
        // The wait gives up mutex_, so the test can still call Targets and Release. Later
        // connections wait as well, since this thread serves them one by one.
        if (holdFrom_ >= 0 && index >= holdFrom_) changed_.wait(lock, [&] { return released_ || stop_.load(); });
        // Copied after the hold, so functions set meanwhile apply, and called outside the lock, so
        // they may use the server's own locking methods.
        responder = responder_;
        status = status_;
    }
    if (stop_) return;
    const std::string body = responder ? responder(target) : "OK";
    const int code = status ? status(target) : 200;
    SendAll(connection, "HTTP/1.1 " + std::to_string(code) + (code == 200 ? " OK" : " Refused") +
                            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
}

ClosedLoopbackPort::ClosedLoopbackPort() {
    // Bound but not listening: connections to it are refused, and no one else can take the port.
    socket_ = BindLoopback();
    if (socket_ >= 0) port_ = BoundPort(socket_);
}

ClosedLoopbackPort::~ClosedLoopbackPort() {
    if (socket_ >= 0) close(socket_);
}

std::string ClosedLoopbackPort::BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        // done() is tried before the clock is read, so it runs at least once even with a timeout
        // of 0.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test_support
