// The desktop's opener as the game starts it: found on PATH, its exit status deciding whether the
// page was opened, also when it takes a moment as a real one does under the game's own wait, a wait
// that an opener which does not end cannot stretch, and no opener left behind unreaped. A stand-in
// shell script plays xdg-open on a PATH of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/system/run_options.h"
#include "engine/system/web.h"
#include "tests/support/loopback_http_server.h"
#include "tests/system/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// PATH for the length of a test.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& path) {
        const char* old = std::getenv("PATH");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() {
        if (had_) setenv("PATH", old_.c_str(), 1);
        else unsetenv("PATH");
    }

private:
    bool had_ = false;
    std::string old_;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gone from the process table: reaped, not a zombie waiting for its parent.
bool Reaped(pid_t pid) { return !fs::exists("/proc/" + std::to_string(pid)); }

TEST(OpenWithDesktop, ThePageIsOpenedOnlyWhenTheOpenerEndsWell) {
    ASSERT_FALSE(sys::CurrentRunOptions().headless) << "a headless run opens nothing";
    const std::string target = "https://example.org/stats.asp?pid=qzp";
    // The game waits as long as the opener's default: a real xdg-open takes a moment to find the
    // browser and hand the page over, and one that ended after the wait would count as opened
    // whatever it said.
    constexpr int kDefaultWait = 0;
    struct Case {
        const char* name;
        const char* afterStart;  // the stand-in's lines after it has written its pid and arguments; null: no opener
        int waitMs;              // kDefaultWait: the game's own
        bool opened;
    } cases[] = {
        {"an opener that hands the page over", "exit 0\n", 200, true},
        {"an opener that finds nothing to open it with", "exit 3\n", 200, false},
        {"an opener killed on its way", "kill -9 $$\n", 200, false},
        {"no opener on PATH", nullptr, 200, false},
        {"an opener that runs the browser until it is closed", "exec /bin/sleep 120\n", 200, true},
        {"an opener that takes a moment to hand the page over", "/bin/sleep 0.3\nexit 0\n", kDefaultWait, true},
        {"an opener that takes a moment to find nothing", "/bin/sleep 0.3\nexit 3\n", kDefaultWait, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_FALSE(folder.Path().empty());
        const std::string seen = folder.Path() + "seen.txt";
        if (c.afterStart != nullptr) {
            const std::string opener = folder.Path() + "xdg-open";
            std::ofstream(opener) << "#!/bin/sh\necho $$ \"$@\" > '" << seen << "'\n" << c.afterStart;
            fs::permissions(opener, fs::perms::owner_all);
        }
        ScopedPath path(folder.Path());

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.waitMs == kDefaultWait ? sys::OpenWithDesktop(target, true)
                                           : sys::OpenWithDesktop(target, true, c.waitMs),
                  c.opened);
        // Far above the wait given, far below the opener that does not end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "the wait was not bounded";
        if (c.afterStart == nullptr) continue;

        const std::string line = ReadAll(seen);
        const pid_t pid = static_cast<pid_t>(std::atol(line.c_str()));
        ASSERT_GT(pid, 0) << "the stand-in did not run";
        EXPECT_EQ(line.substr(line.find(' ') + 1), target + "\n");
        // The call has seen the opener end, and reaped it, where it failed and wherever it waited the
        // game's own wait, which is long enough for an opener that ends.
        if (!c.opened || c.waitMs == kDefaultWait || Reaped(pid)) {
            EXPECT_TRUE(Reaped(pid)) << "the call returned before the opener ended, or left it a zombie";
            continue;
        }
        // The browser is closed: its opener goes, reaped in the background.
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        EXPECT_TRUE(test_support::WaitUntil([pid] { return Reaped(pid); }, 20000)) << "the opener was left a zombie";
    }
}

}  // namespace
