/*
 * Downloads are answered by a scripted function and opens by a flag, and each request is noted
 * before it is judged. One mutex guards the script, the flag and both lists, and the getters hand
 * out copies, so a test can look while workers still download.
 */
#include "engine/system/fake/fake_web.h"

namespace sys {

DownloadStatus FakeWeb::Download(const std::string& url, const DownloadLimits& limits, const std::atomic<bool>* cancel,
                                 std::string* body) {
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requested_.push_back(url);
        // Copied so that the call below runs outside the lock: a responder may then block, or call
        // Requested or SetResponder itself, without a deadlock on mutex_.
        responder = responder_;
    }
    body->clear();
    if (!IsWebAddress(url)) return DownloadStatus::NotWebAddress;
    if (cancel != nullptr && cancel->load()) return DownloadStatus::Cancelled;
    if (!responder) return DownloadStatus::NoConnection;
    const DownloadStatus status = responder(url, body, cancel);
    // A body of exactly maxBytes passes; with one byte more it is emptied and refused.
    if (status == DownloadStatus::Ok && body->size() > limits.maxBytes) {
        body->clear();
        return DownloadStatus::TooLarge;
    }
    return status;
}

bool FakeWeb::Open(const std::string& target, bool /*wait*/) {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_.push_back(target);
    return opens_;
}

void FakeWeb::SetResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    responder_ = std::move(responder);
}

void FakeWeb::SetOpens(bool opens) {
    std::lock_guard<std::mutex> lock(mutex_);
    opens_ = opens;
}

std::vector<std::string> FakeWeb::Requested() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

std::vector<std::string> FakeWeb::Opened() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

}  // namespace sys
