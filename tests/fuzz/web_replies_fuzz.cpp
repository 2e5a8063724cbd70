// Answers the game's web requests with arbitrary bytes, as a server on the machine's own loopback
// would send them (status line, headers and body as they come): the statistics upload's request is
// downloaded through the real web layer, and the tell-a-friend address file is read through
// DownloadUrlToBuffer and made into the request it names. A download must end within its limits,
// and an address made from the reply must be one web page whose log line holds none of the form's
// names and addresses.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "app/tell_a_friend.h"
#include "app/web_requests.h"
#include "engine/system/web.h"

namespace {

// Takes one connection at a time, reads the request's head and answers with the reply of the moment.
class ReplyServer {
public:
    ReplyServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port_ = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void SetReply(std::string reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }

private:
    void Serve() {
        for (;;) {
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::string head;
            char bytes[1024];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
                const ssize_t got = read(connection, bytes, sizeof bytes);
                if (got <= 0) break;
                head.append(bytes, static_cast<size_t>(got));
            }
            std::string reply;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reply = reply_;
            }
            for (size_t done = 0; done < reply.size();) {
                const ssize_t wrote = send(connection, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
                if (wrote <= 0) break;
                done += static_cast<size_t>(wrote);
            }
            shutdown(connection, SHUT_RDWR);
            close(connection);
        }
    }
    int listener_ = -1;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::string reply_;
};

ReplyServer& Server() {
    static ReplyServer* server = new ReplyServer;
    return *server;
}

bool Mentions(std::string text, const char* word) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(word) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing but the loopback server is ever asked: any other address goes to a proxy that is
    // not there.
    setenv("all_proxy", "http://127.0.0.1:1", 1);
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("https_proxy", "http://127.0.0.1:1", 1);
    setenv("no_proxy", "127.0.0.1", 1);
    Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 70000) return 0;
    std::string reply(reinterpret_cast<const char*>(data), size);
    // A redirect would lead the download off the loopback server.
    if (Mentions(reply, "location")) return 0;
    Server().SetReply(reply);

    sys::DownloadLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 2000;
    std::string body;
    const sys::DownloadStatus status =
        sys::Web::Real().Download(Server().Base() + "kv/stats.asp?Action=SubmitGame", limits, nullptr, &body);
    if (status == sys::DownloadStatus::Ok && body.size() > limits.maxBytes) std::abort();

    char buffer[1024];
    const std::string addressFile = Server().Base() + "external/tellafriend.txt";
    if (Failed(DownloadUrlToBuffer(addressFile.c_str(), buffer, sizeof buffer, nullptr))) return 0;
    if (std::memchr(buffer, 0, sizeof buffer) == nullptr) std::abort();
    TellAFriendFields fields;
    fields.senderName = "Senderqx";
    fields.senderEmail = "senderqx@example.org";
    fields.friendName = "Friendqx";
    fields.friendEmail = "friendqx@example.org";
    const String url = BuildTellAFriendUrl(buffer, fields, false);
    if (url.IsEmpty()) return 0;
    if (!sys::IsWebAddress(url.c_str())) std::abort();
    // The address file names no query, so the query is the game's own: the log keeps all of it but
    // the four personal values.
    const std::string made = url.c_str();
    const std::string page = made.substr(0, made.find('?'));
    if (std::string(TellAFriendLogLine(url).c_str()) !=
        "KV17 TAF " + page + "?tellafriend=true&product=0&toname=...&toemail=...&fromname=...&fromemail=...")
        std::abort();
    return 0;
}
