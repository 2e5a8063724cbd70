#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/system/web.h"

// A web for tests: downloads are answered by a function of the address and the cancel flag (by
// default every one fails with NoConnection), opening succeeds unless told otherwise, and every
// address asked for and every target opened (or tried) is recorded.
// Downloads may come from workers, so the records are guarded.
namespace sys {

class FakeWeb : public Web {
public:
    using Responder =
        std::function<DownloadStatus(const std::string& url, std::string* body, const std::atomic<bool>* cancel)>;

    DownloadStatus Download(const std::string& url, const DownloadLimits& limits, const std::atomic<bool>* cancel,
                            std::string* body) override;
    bool Open(const std::string& target, bool wait) override;

    void SetResponder(Responder responder);
    // What Open answers from now on: false is a desktop without an opener, or one that failed.
    void SetOpens(bool opens);
    std::vector<std::string> Requested() const;
    std::vector<std::string> Opened() const;

private:
    mutable std::mutex mutex_;
    Responder responder_;
    bool opens_ = true;
    std::vector<std::string> requested_;
    std::vector<std::string> opened_;
};

}  // namespace sys
