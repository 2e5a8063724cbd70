// Downloads over libcurl. Each download drives its own multi handle in short polls, so that a set
// cancel flag ends it within one poll, whatever the network is doing.
#include <curl/curl.h>

#include <mutex>

#include "engine/system/web.h"

namespace sys {

namespace {

// Upper bound on one wait for network activity, and so on how late the download loop looks at the
// cancel flag again.
constexpr int kPollMs = 20;
constexpr long kMaxRedirects = 5;

// Lives on the stack of Download and reaches both callbacks as their context pointer, so it must
// outlast the easy handle.
struct Transfer {
    std::string* body = nullptr;
    uint32_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Takes a chunk whole or not at all: with maxBytes 1000 and 900 bytes stored, a chunk of 100 is
// appended and one of 101 is refused. The limit is also checked here because a server need not
// announce a length.
size_t OnBytes(char* data, size_t size, size_t count, void* context) {
    Transfer& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    if (transfer.body->size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer.body->append(data, bytes);
    return bytes;
}

// A nonzero result makes curl abort with CURLE_ABORTED_BY_CALLBACK, which catches a cancel raised
// while curl is busy inside a perform call.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const Transfer& transfer = *static_cast<const Transfer*>(context);
    return transfer.cancel != nullptr && transfer.cancel->load() ? 1 : 0;
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

class CurlWeb final : public Web {
public:
    DownloadStatus Download(const std::string& url, const DownloadLimits& limits, const std::atomic<bool>* cancel,
                            std::string* body) override {
        // Cleared before the first check, so the early returns also leave no old content behind.
        body->clear();
        if (!IsWebAddress(url)) return DownloadStatus::NotWebAddress;
        if (Cancelled(cancel)) return DownloadStatus::Cancelled;
        // Downloads may start on several threads; call_once lets one of them initialise curl while
        // the others wait for it to finish.
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

        CURL* easy = curl_easy_init();
        CURLM* multi = curl_multi_init();
        // Either handle can fail alone, so the one that was made is still freed.
        if (easy == nullptr || multi == nullptr) {
            if (easy != nullptr) curl_easy_cleanup(easy);
            if (multi != nullptr) curl_multi_cleanup(multi);
            return DownloadStatus::NoConnection;
        }
        Transfer transfer{body, limits.maxBytes, false, cancel};
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // Both lists are needed: the first covers the address asked for, the second keeps a
        // redirect from leading to another protocol such as file.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
        // Refuses an announced length over the limit before the body arrives; OnBytes covers the
        // rest.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // workers must not get signals from name lookups
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        // Curl leaves the progress callback uncalled unless this is set to 0.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_multi_add_handle(multi, easy);

        CURLcode outcome = CURLE_OK;
        bool done = false;
        while (!done) {
            // Uses the same code as an abort from OnProgress, so both kinds of cancel end in the
            // same branch below.
            if (Cancelled(cancel)) {
                outcome = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                outcome = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            // The result is copied out here because the message does not survive removing the
            // handle.
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    outcome = message->data.result;
                    done = true;
                }
            }
            if (!done && running == 0) break;  // ended without a message: counts as no answer
            // Returns early when a socket has something to do, so the poll length does not slow a
            // running transfer.
            if (!done) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
        long status = 0;
        // Must be read before the easy handle is freed; it stays 0 when no response came.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);

        // The order of these checks matters. A cancel wins even over a finished download, and the
        // size check comes before the general one because a refusal in OnBytes reaches us as a
        // plain write error, which would otherwise read as NoConnection.
        if (Cancelled(cancel) || outcome == CURLE_ABORTED_BY_CALLBACK) {
            body->clear();
            return DownloadStatus::Cancelled;
        }
        if (transfer.tooLarge || outcome == CURLE_FILESIZE_EXCEEDED) {
            body->clear();
            return DownloadStatus::TooLarge;
        }
        if (!done || outcome != CURLE_OK) {
            body->clear();
            return DownloadStatus::NoConnection;
        }
        // Curl reports a 404 as CURLE_OK with the error page as the body, so the status is judged
        // here and that page dropped.
        if (status < 200 || status > 299) {
            body->clear();
            return DownloadStatus::HttpError;
        }
        return DownloadStatus::Ok;
    }

    bool Open(const std::string& target, bool wait) override { return OpenWithDesktop(target, wait); }
};

}  // namespace

Web& Web::Real() {
    static CurlWeb web;
    return web;
}

}  // namespace sys
