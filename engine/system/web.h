#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/system/service.h"

// The web: downloading an address into memory and opening a page or a file of the program folder
// in the desktop's browser. A download blocks its caller for as long as the network takes, so only
// workers call it; it ends early when the caller's cancel flag is set. Only http and https
// addresses are fetched or opened. A headless run opens nothing: it writes what it would have
// opened to stderr ("Open: <target>") and to the log, so that a run's pages can be read afterwards.
namespace sys {

enum class DownloadStatus {
    Ok,             // the whole response (status 2xx) is in the body
    NotWebAddress,  // not one http or https address: nothing was sent
    NoConnection,   // no answer: name unknown, connection refused, timed out
    HttpError,      // the server answered with a status other than 2xx
    TooLarge,       // the response outgrew the limit
    Cancelled,      // the cancel flag was set
};

// A failure that says the network is out of reach (the rest of a batch would fail alike), as
// opposed to one answer that went wrong.
inline bool IsTransportFailure(DownloadStatus status) {
    return status == DownloadStatus::NotWebAddress || status == DownloadStatus::NoConnection ||
           status == DownloadStatus::Cancelled;
}

struct DownloadLimits {
    uint32_t connectTimeoutMs = 10000;
    uint32_t totalTimeoutMs = 30000;
    uint32_t maxBytes = 64 * 1024;
};

class Web {
public:
    virtual ~Web() = default;
    // Fetches url (GET, following at most five redirects, all of them http or https) into *body.
    // cancel may be null; it is read from the worker while another thread sets it.
    virtual DownloadStatus Download(const std::string& url, const DownloadLimits& limits,
                                    const std::atomic<bool>* cancel, std::string* body) = 0;
    // Opens a target that ResolveOpenTarget gave (an address or an absolute native path) with the
    // desktop's opener; with wait, waits a bounded time for the opener to end. False when the page
    // was not opened: no opener could be started, or, with wait, it ended with a failure.
    virtual bool Open(const std::string& target, bool wait) = 0;

    static Web& Real();
};

inline Web& WebService() { return Service<Web>::Get(); }

// One http or https address with a host: printable ASCII without blanks, so no line end, no second
// address and no other scheme can ride along.
bool IsWebAddress(std::string_view text);

// What may be opened for a program path: a web address as it stands, or an existing regular file
// inside the program folder as its absolute native path (the folder's own files only: ".." and
// links that lead outside are refused). Empty when neither.
std::string ResolveOpenTarget(std::string_view programPath);

// How long a caller that waits is kept waiting for the opener: it usually hands the page to a
// browser and ends at once, but one that runs the browser itself would hold the game until the
// player closed the page.
inline constexpr int kOpenWaitMs = 5000;

// The desktop's opener (xdg-open, looked up on PATH) started with an argument vector, never through
// a shell. With wait, its exit status within waitLimitMs decides (0: opened); an opener still
// running then counts as opened. The opener is reaped either way.
bool OpenWithDesktop(const std::string& target, bool wait, int waitLimitMs = kOpenWaitMs);

}  // namespace sys
