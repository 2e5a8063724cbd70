#include "engine/system/closed_pipes.h"

#include <signal.h>

namespace sys {

void IgnoreClosedPipes() {
    // Ignored, not handled: nothing is to be done about it but let the write fail, where its writer
    // sees it. This covers the downloads too: their transfers run with CURLOPT_NOSIGNAL, under
    // which libcurl leaves SIGPIPE to the program, and a TLS write can still raise it.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace sys
