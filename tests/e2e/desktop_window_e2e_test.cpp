// The game's window on a real X server (Xvfb) under a window manager (openbox): what a desktop does
// to the window that a headless run never meets. A dialog or page that the game opens takes the
// focus and gives it back, and the window must stay on the desktop; a window closed or destroyed
// from outside, or a server that goes away, must end the game as its close button does, with its
// files whole (while a window manager that goes or is replaced, or a drag whose source window is
// gone, leaves it running), and only the close button may ask first, about a changed level in the editor, a
// question that answers every close asked for while it is up, and a server gone under the box that
// tells a damaged saved game must leave its file as found; a key held as a box opens, or held on
// the box, neither answers it nor acts on the screen behind it once it is gone; a window resized,
// once or in a storm, must show its whole picture at its new size, also while another window has
// the focus; the desktop's box must show a long notice whole, every line of it whatever the locale,
// within a screen 800 pixels wide, and while it or a dialog program is up the game answers the
// window manager and a quit signal ends it with its saves; and Tell a friend's form, in the desktop's own form program,
// keeps what the player typed and previews it, and while it waits for its preview the game answers
// the desktop. A real desktop runs in real time, so every wait here
// polls, with room to spare for a loaded machine; where Xvfb, openbox, xdotool, xprop or xev are
// missing the tests skip, the tests that read pixels from the X server also where ImageMagick's
// import is, and the form's and the dialog programs' where yad or zenity is (the box's tests say
// what else they need).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/system/files.h"
#include "engine/system/posix/posix_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/loopback_http_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kStandIn = STAND_IN_DIALOG_PATH;
const fs::path kDragFromGoneWindow = DRAG_FROM_GONE_WINDOW_PATH;
constexpr Clock::duration kPatience = 90s;
constexpr auto kPoll = 40ms;

// Polls until the condition holds or the patience runs out; true when it held.
bool WaitUntil(const std::function<bool()>& condition, Clock::duration patience = kPatience) {
    const auto until = Clock::now() + patience;
    while (!condition()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// A child process: started, then ended by the test or waited for.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& other) noexcept : pid_(std::exchange(other.pid_, 0)), status_(other.status_) {}
    Child& operator=(Child&& other) noexcept {
        if (this != &other) {
            Stop();
            pid_ = std::exchange(other.pid_, 0);
            status_ = other.status_;
        }
        return *this;
    }
    ~Child() { Stop(); }

    // Runs argv[0] (looked up on PATH) with the environment changes, output to `output` (or
    // nowhere), in `folder` (or here); the function runs in the child before the exec.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
               const fs::path& output = "/dev/null", const fs::path& folder = "",
               const std::function<void()>& inChild = {}) {
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            for (const auto& [name, value] : env) {
                if (value.empty()) unsetenv(name.c_str());
                else setenv(name.c_str(), value.c_str(), 1);
            }
            if (inChild) inChild();
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        return true;
    }
    // True once the child has ended (its status is then kept).
    bool Ended() {
        if (pid_ <= 0) return true;
        if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
        pid_ = 0;
        return true;
    }
    void Stop(int signal = SIGKILL) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        waitpid(pid_, &status_, 0);
        pid_ = 0;
    }
    void Signal(int signal) {
        if (pid_ > 0) kill(pid_, signal);
    }
    int Status() const { return status_; }

private:
    pid_t pid_ = 0;
    int status_ = -1;
};

// A private X server with openbox on it, gone with the object.
class Desktop {
public:
    // Once in a long while a server or its window manager does not come up on a loaded machine
    // (seen in full test runs, never alone): a fresh pair is tried, and what the last pair said
    // is kept for the failure's message.
    bool Start() {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (TryStart()) return true;
            server_.Stop();
            windowManager_.Stop();
        }
        return false;
    }
    ~Desktop() {
        std::error_code ignored;
        for (const char* program : {"xvfb", "openbox", "openbox-after"}) fs::remove(Logged(program), ignored);
    }
    // What the server and the window managers of the last try wrote.
    std::string Log() const {
        return "Xvfb said:\n" + e2e::ReadText(Logged("xvfb")) + "openbox said:\n" + e2e::ReadText(Logged("openbox")) +
               "the openbox after it said:\n" + e2e::ReadText(Logged("openbox-after"));
    }
    const std::string& Display() const { return display_; }
    // The server's font path, as Xvfb's -fp takes it, for the servers started after; without one
    // the server keeps its own.
    void SetFontPath(const std::string& path) { fontPath_ = path; }
    // Runs an X tool against this display and returns its output.
    std::string Tool(const std::string& command) const {
        int status = 0;
        return e2e::RunCommand("DISPLAY=" + display_ + " " + command, &status);
    }
    void EndServer() {
        windowManager_.Stop(SIGTERM);
        server_.Stop(SIGTERM);
    }
    // Ends the window manager with the signal and starts another, or (signal 0) starts another that
    // takes the screen from it, as `openbox --replace` does when a desktop session restarts its
    // window manager; true once the old one has ended and the new one's check window is up (the X
    // server may give it the old one's id).
    bool ChangeWindowManager(int signal) {
        if (signal != 0) windowManager_.Stop(signal);
        std::vector<std::string> argv = {"openbox"};
        if (signal == 0) argv.push_back("--replace");
        Child after;
        if (!after.Start(argv, {{"DISPLAY", display_}}, Logged("openbox-after"))) return false;
        const bool changed = WaitUntil([&] {
            if (!windowManager_.Ended() || after.Ended()) return false;
            const std::string check = Tool("xprop -root _NET_SUPPORTING_WM_CHECK");
            const size_t id = check.find("0x");
            if (id == std::string::npos) return false;
            const std::string window = check.substr(id, check.find_first_not_of("0123456789abcdefx", id) - id);
            return Tool("xprop -id " + window + " _NET_WM_NAME").find("\"Openbox\"") != std::string::npos;
        });
        windowManager_ = std::move(after);
        return changed;
    }

private:
    static constexpr int kAttempts = 3;
    static constexpr Clock::duration kStartPatience = 30s;

    fs::path Logged(const char* program) const {
        return fs::temp_directory_path() / ("glimmerball-desktop-" + std::to_string(getpid()) + "-" + program + ".txt");
    }
    bool TryStart() {
        int ends[2];
        if (pipe(ends) != 0) return false;
        const int writeEnd = ends[1];
        // Xvfb picks a free display and writes its number to the pipe once it takes clients.
        std::vector<std::string> server = {
            "Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        if (!fontPath_.empty()) server.insert(server.end(), {"-fp", fontPath_});
        if (!server_.Start(server, {}, Logged("xvfb"), "", [&] { close(ends[0]); })) {
            close(ends[0]);
            close(ends[1]);
            return false;
        }
        close(ends[1]);
        std::string number;
        const auto until = Clock::now() + kStartPatience;
        while (number.find('\n') == std::string::npos && Clock::now() < until) {
            pollfd waiting{ends[0], POLLIN, 0};
            if (poll(&waiting, 1, 200) <= 0) continue;
            char c = 0;
            if (read(ends[0], &c, 1) != 1) break;
            number += c;
        }
        close(ends[0]);
        if (number.find('\n') == std::string::npos) return false;
        display_ = ":" + number.substr(0, number.find('\n'));
        if (!windowManager_.Start({"openbox"}, {{"DISPLAY", display_}}, Logged("openbox"))) return false;
        // openbox is up once it names its check window on the root.
        return WaitUntil(
            [&] { return Tool("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
            kStartPatience);
    }

    Child server_;
    Child windowManager_;
    std::string display_;
    std::string fontPath_;
};

// Defined with the other desktop helpers below.
void LetOpenboxCatchUp(const Desktop& desktop, const std::string& window, int& moves);
bool ClickCloseButton(const Desktop& desktop, const std::string& window);

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xev"}) {
            if (!sys::IsOnPath(tool))
                GTEST_SKIP() << tool << " is not installed: the window tests need a real X server "
                             << "(scripts/install-deps installs it)";
        }
        if (!fs::exists(kExecutable.parent_path() / "demo.zip")) GTEST_SKIP() << "the data package is not generated";
        ASSERT_TRUE(desktop_.Start()) << "Xvfb with openbox did not come up\n" << desktop_.Log();
    }

    // A fresh program folder with the stand-in dialog under the names of the desktop's programs.
    void MakeFolder(const std::string& name) {
        folder_ = e2e::MakeProgramFolder("desktop_" + name, kExecutable, "glimmerball", true);
        fs::copy_file(kExecutable.parent_path() / "help.html", folder_ / "help.html");
        fs::create_directories(folder_ / "bin");
        fs::create_directories(folder_ / "save");
        for (const char* program : {"zenity", "kdialog", "xdg-open"})
            e2e::LinkOrCopy(kStandIn, folder_ / "bin" / program);
    }

    // `environment` is set after the defaults, over them ("" unsets). Without the desktop's
    // programs, PATH holds only the stand-ins: a desktop on which none of the dialog programs is
    // installed. `inGame` runs in the game's process before the game starts (as Child::Start's).
    void StartGame(const std::string& script, const std::vector<std::string>& arguments,
                   const std::vector<std::pair<std::string, std::string>>& environment = {},
                   bool withDesktopPrograms = true, const std::function<void()>& inGame = {}) {
        std::ofstream(folder_ / "script.txt") << script;
        // On a real display SDL opens the desktop's session bus, whose library keeps a block to the
        // end of the process: the leak check of the sanitizer build is not about it.
        std::ofstream(folder_ / "leaks.supp") << "leak:libdbus-1.so\n";
        const char* leakOptions = std::getenv("LSAN_OPTIONS");
        const std::string leaks = std::string(leakOptions != nullptr ? leakOptions : "") +
                                  (leakOptions != nullptr && leakOptions[0] != '\0' ? ":" : "") +
                                  "suppressions=" + (folder_ / "leaks.supp").string();
        // The smallest window keeps the software renderer of the X server light.
        std::vector<std::string> argv = {(folder_ / "glimmerball").string(), "--scale", "1", "--script", "script.txt"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const char* path = std::getenv("PATH");
        std::vector<std::pair<std::string, std::string>> env = {
            {"DISPLAY", desktop_.Display()},
            {"SDL_VIDEODRIVER", ""},
            {"PATH",
             (folder_ / "bin").string() + (withDesktopPrograms && path != nullptr ? ":" + std::string(path) : "")},
            {"STAND_IN_DIALOG_LOG", (folder_ / "dialogs.txt").string()},
            {"STAND_IN_DIALOG_ANSWER", (folder_ / "mine.lvl").string()},
            {"LSAN_OPTIONS", leaks},
            {"LC_ALL", "en_GB.UTF-8"}};
        env.insert(env.end(), environment.begin(), environment.end());
        ASSERT_TRUE(game_.Start(argv, env, folder_ / "output.txt", folder_, inGame));
    }

    // The game's window, or 0 while it has none.
    unsigned long GameWindow() const {
        const std::string found = desktop_.Tool("xdotool search --name '^Glimmerball Demo$' 2>/dev/null");
        return std::strtoul(found.c_str(), nullptr, 10);
    }
    // The game's window once the game has captured the frame (0 when it did not come to that).
    unsigned long WindowOnceCaptured(int frame) const {
        unsigned long window = 0;
        const bool reached = WaitUntil([&] {
            if (window == 0) window = GameWindow();
            return window != 0 && fs::exists(folder_ / "capture" / e2e::CaptureName(frame));
        });
        return reached ? window : 0;
    }
    bool Iconified(unsigned long window) const {
        const std::string state = desktop_.Tool("xprop -id " + std::to_string(window) + " _NET_WM_STATE WM_STATE");
        return state.find("_NET_WM_STATE_HIDDEN") != std::string::npos || state.find("Iconic") != std::string::npos;
    }
    std::string Output() const { return e2e::ReadText(folder_ / "output.txt"); }
    // How often the output holds text.
    size_t CountInOutput(const std::string& text) const {
        const std::string output = Output();
        size_t found = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++found;
        return found;
    }
    bool QuestionShown(const char* caption) const {
        return desktop_.Tool("xdotool getactivewindow getwindowname 2>/dev/null") == std::string(caption) + "\n";
    }
    bool LevelStarted() const {
        return e2e::ReadText(folder_ / "save" / "log.txt").find("INIT GAME LEVEL") != std::string::npos;
    }
    std::vector<std::string> SavedGameNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / "save"))
            if (entry.path().extension() == ".savedgame") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // `meanwhile` runs at each poll while the game still runs.
    ::testing::AssertionResult EndedWithStatusZero(const std::function<void()>& meanwhile = {}) {
        if (!WaitUntil([&] {
                if (game_.Ended()) return true;
                if (meanwhile) meanwhile();
                return false;
            })) {
            game_.Stop();
            return ::testing::AssertionFailure() << "the game did not end\n" << Output();
        }
        const int status = game_.Status();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return ::testing::AssertionFailure()
                   << "the game ended with " << (WIFEXITED(status) ? "status " : "signal ")
                   << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)) << "\n"
                   << Output();
        return ::testing::AssertionSuccess();
    }

    // The settings and every saved game load as the game reads them; nothing half-written stays.
    // For ten seconds after a close, the window manager does not name the window as not responding
    // (openbox asks to end it about five seconds after a ping goes unanswered).
    ::testing::AssertionResult NeverCalledHung(const std::string& window) {
        std::string name;
        if (WaitUntil(
                [&] {
                    name = desktop_.Tool("xprop -id " + window + " _NET_WM_VISIBLE_NAME WM_NAME");
                    return game_.Ended() || name.find("Not Responding") != std::string::npos;
                },
                10s))
            return ::testing::AssertionFailure() << (game_.Ended() ? "the game ended" : "called hung: " + name);
        return ::testing::AssertionSuccess();
    }
    // The window's close button clicked, as a player closes it, and the window manager then held to
    // not calling the window hung (NeverCalledHung).
    ::testing::AssertionResult ClosedFromTheTitleBarAndNeverCalledHung(unsigned long window) {
        const std::string id = std::to_string(window);
        if (!ClickCloseButton(desktop_, id))
            return ::testing::AssertionFailure() << "the window's frame could not be told";
        int moves = 0;
        LetOpenboxCatchUp(desktop_, id, moves);
        return NeverCalledHung(id);
    }
    // No client's window is left on the desktop: not the game's, nor a box's or a dialog's.
    ::testing::AssertionResult NoWindowLeft() const {
        std::string clients;
        if (WaitUntil([&] {
                clients = desktop_.Tool("xprop -root _NET_CLIENT_LIST");
                return clients.find("0x") == std::string::npos;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a window was left: " << clients;
    }

    ::testing::AssertionResult SaveFolderIsWhole() const {
        const fs::path save = folder_ / "save";
        if (!fs::exists(save / "settings.dat")) return ::testing::AssertionFailure() << "no settings were written";
        int games = 0;
        for (const auto& entry : fs::directory_iterator(save)) {
            const fs::path path = entry.path();
            const std::string name = path.filename().string();
            if (sys::IsOwnTemporaryName(name)) return ::testing::AssertionFailure() << name << " was left behind";
            if (path.extension() == ".lock") return ::testing::AssertionFailure() << name << " stayed after the end";
            if (::testing::AssertionResult loads = e2e::PlayerFileLoads(path); !loads) return loads;
            if (path.extension() == ".savedgame") ++games;
        }
        if (games == 0) return ::testing::AssertionFailure() << "no saved game";
        return ::testing::AssertionSuccess();
    }

    Desktop desktop_;
    Child game_;
    fs::path folder_;
};

// A dialog program or page opened by the game takes the focus and gives it back at once; the game
// pauses where it must but its window stays on the desktop, and the run goes on to its end. A page
// leaves the game paused with the focus back: the player's key (Down, harmless in the menus)
// wakes it. Either program starts with SIGPIPE at its default, although the game ignores it.
TEST_F(DesktopWindow, ADialogOrPageThatTheGameOpenedLeavesTheWindowOnTheDesktop) {
    // A few frames after the dialog are enough: the window iconified itself, if at all, at the
    // second frame step after the dialog ended.
    struct Case {
        const char* name;
        const char* script;
        int frames;
        const char* opened;  // what the stand-in was started as
        bool paused;         // the game pauses until the player comes back to it
    } cases[] = {
        {"the editor's Save As", "at 6\ntap 320 359\nwait 2\nat 10\ntap 320 343\nwait 2\nat 20\ntap 290 439\nwait 2\n",
         45, "zenity --file-selection --title=Save Level As --save", false},
        {"the help page", "at 30\nkey 113\nwait 2\n", 60, "xdg-open ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder("dialog");
        e2e::WriteControlsWithHelpOnF2(folder_ / "save" / "controls.dat");
        StartGame(c.script, {"--frames", std::to_string(c.frames)});
        unsigned long window = 0;
        bool iconified = false;
        auto lastKey = Clock::now();
        const bool ended = WaitUntil([&] {
            if (game_.Ended()) return true;
            if (window == 0) window = GameWindow();
            if (window != 0 && Iconified(window)) return iconified = true;
            const std::string dialogs = e2e::ReadText(folder_ / "dialogs.txt");
            if (c.paused && dialogs.find("answered") != std::string::npos && Clock::now() - lastKey > 300ms) {
                desktop_.Tool("xdotool key Down");
                lastKey = Clock::now();
            }
            return false;
        });
        if (iconified) game_.Stop();  // asleep on its icon: it would never end
        EXPECT_FALSE(iconified) << "the window iconified itself\n" << Output();
        ASSERT_TRUE(ended) << "the game did not end\n" << Output();
        if (!iconified) {
            EXPECT_TRUE(EndedWithStatusZero());
        }
        const std::string dialogs = e2e::ReadText(folder_ / "dialogs.txt");
        EXPECT_NE(dialogs.find(c.opened), std::string::npos) << dialogs;
        // The game ignores SIGPIPE; what it starts must not.
        EXPECT_NE(dialogs.find("\nSIGPIPE at its default\n"), std::string::npos) << dialogs;
        EXPECT_NE(dialogs.find("answered\n"), std::string::npos) << "the stand-in never had the focus\n" << dialogs;
        if (!c.paused) {
            EXPECT_TRUE(fs::exists(folder_ / "mine.lvl")) << "the level was not saved\n" << Output();
        }
    }
}

// The editor's question before a changed level is left, in the desktop's own box: Escape and the
// window manager's close answer Cancel, and the editor stays open with the level in it.
TEST_F(DesktopWindow, EscapeOrClosingTheEditorsLeaveQuestionKeepsTheLevel) {
    MakeFolder("editor");
    // Extras, the level editor, a look of the palette, a brick, then the leave button twice; the
    // last frame is captured.
    StartGame(
        "at 6\ntap 320 359\nat 10\ntap 320 343\nat 14\ntap 205 70\nat 17\ntap 131 235\n"
        "at 22\ntap 370 439\nat 32\ntap 370 439\nat 45\ncapture\n",
        {"--frames", "50", "--capture", "capture"});
    const struct {
        const char* how;
        const char* keys;
    } ways[] = {{"Escape", "Escape"}, {"the window manager's close", "alt+F4"}};
    size_t cancels = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(WaitUntil([&] {
            return game_.Ended() ||
                   desktop_.Tool("xdotool getactivewindow getwindowname 2>/dev/null") == "Leave Editor\n";
        })) << "the question did not come up\n"
            << Output();
        ASSERT_FALSE(game_.Ended()) << Output();
        desktop_.Tool(std::string("xdotool key ") + way.keys);
        ++cancels;
        ASSERT_TRUE(WaitUntil([&] {
            const std::string output = Output();
            size_t found = 0;
            for (size_t at = output.find("answer: Cancel (player)"); at != std::string::npos;
                 at = output.find("answer: Cancel (player)", at + 1))
                ++found;
            return found == cancels || game_.Ended();
        })) << Output();
    }
    EXPECT_TRUE(EndedWithStatusZero());
    EXPECT_EQ(Output().find("answer: No"), std::string::npos) << Output();
    e2e::Picture last;
    ASSERT_TRUE(e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(45), last)) << Output();
    EXPECT_NE(last.pixels[static_cast<size_t>(235) * last.width + 131], 0) << "the brick is still in the editor";
}

// Extras, the level editor, a look of the palette and a brick laid on the grid (at (131, 235)),
// frame 25 captured once the level is changed.
constexpr const char* kChangedEditorLevel =
    "at 6\ntap 320 359\nat 10\ntap 320 343\nat 14\ntap 205 70\nat 17\ntap 131 235\nat 25\ncapture\n";

// The window manager's close (Alt+F4) over a changed level asks the editor's leave question at
// once, in the desktop's box: Escape (Cancel) keeps the game running with the level in it, and the
// box's default button, Yes, saves the level through the save dialog and ends the game.
TEST_F(DesktopWindow, ClosingTheWindowOverAChangedLevelAsksTheLeaveQuestion) {
    MakeFolder("close");
    StartGame(kChangedEditorLevel, {"--frames", "1000000", "--capture", "capture"});
    const unsigned long window = WindowOnceCaptured(25);
    ASSERT_NE(window, 0u) << "the game did not reach the editor\n" << Output();
    const std::string id = std::to_string(window);
    const struct {
        const char* key;
        const char* answer;
    } rounds[] = {{"Escape", "answer: Cancel (player)"}, {"Return", "answer: Yes (player)"}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.key);
        const size_t asked = CountInOutput("[message box] Leave Editor");
        // The close goes once the game's window has the focus; it is asked again only while the
        // game has not begun to ask, a key sent too early having reached no window.
        auto closed = Clock::now() - 1h;
        ASSERT_TRUE(WaitUntil([&] {
            if (game_.Ended() || QuestionShown("Leave Editor")) return true;
            if (CountInOutput("[message box] Leave Editor") == asked && Clock::now() - closed > 3s &&
                desktop_.Tool("xdotool getactivewindow 2>/dev/null") == id + "\n") {
                desktop_.Tool("xdotool key alt+F4");
                closed = Clock::now();
            }
            return false;
        })) << "the question did not come up\n"
            << Output();
        ASSERT_FALSE(game_.Ended()) << "the game ended instead of asking\n" << Output();
        desktop_.Tool(std::string("xdotool key ") + round.key);
        ASSERT_TRUE(WaitUntil([&] { return CountInOutput(round.answer) == 1 || game_.Ended(); })) << Output();
    }
    // The second question came up, so Cancel let the game run on; the level saved after it holds
    // the brick, so Cancel kept the level.
    EXPECT_TRUE(EndedWithStatusZero());
    EXPECT_EQ(CountInOutput("[message box] Leave Editor"), 2u) << Output();
    EXPECT_NE(e2e::ReadText(folder_ / "dialogs.txt").find("--save"), std::string::npos) << "no save dialog";
    ASSERT_TRUE(fs::exists(folder_ / "mine.lvl")) << "Yes did not save the level\n" << Output();
    EXPECT_EQ(fs::file_size(folder_ / "mine.lvl"), 78u) << "the level of one brick";
}

// The closes that nobody can answer end the game over a changed level as anywhere else, without a
// question: the window destroyed, a signal (SIGTERM), the X server gone.
TEST_F(DesktopWindow, WhatCannotBeAnsweredEndsTheGameOverAChangedLevelWithoutAQuestion) {
    const struct {
        const char* name;
        std::function<void(Desktop&, Child&, unsigned long window)> end;
    } cases[] = {
        {"the window destroyed (xdotool windowclose)",
         [](Desktop& d, Child&, unsigned long w) { d.Tool("xdotool windowclose " + std::to_string(w)); }},
        {"SIGTERM", [](Desktop&, Child& game, unsigned long) { game.Signal(SIGTERM); }},
        {"the X server gone", [](Desktop& d, Child&, unsigned long) { d.EndServer(); }},
    };
    // One desktop for all: the server goes last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder("unanswered");
        StartGame(kChangedEditorLevel, {"--frames", "1000000", "--capture", "capture"});
        const unsigned long window = WindowOnceCaptured(25);
        ASSERT_NE(window, 0u) << "the game did not reach the editor\n" << Output();
        c.end(desktop_, game_, window);
        EXPECT_TRUE(EndedWithStatusZero());
        EXPECT_EQ(Output().find("[message box]"), std::string::npos) << Output();
        EXPECT_TRUE(SaveFolderIsWhole());
    }
}

// The game at its title menu (its frame 30 captured tells so) is ended from outside; it ends as its
// close button ends it: status 0, the settings written, the saved game whole, no lock file left.
TEST_F(DesktopWindow, AWindowEndedFromOutsideEndsTheGameWithItsFilesWhole) {
    struct Case {
        const char* name;
        std::function<void(Desktop&, unsigned long window)> end;
        // A key can reach the window manager before the window it activated has the focus: then
        // the close is asked again, a second later.
        bool again;
    } cases[] = {
        {"the window manager's close (Alt+F4)",
         [](Desktop& d, unsigned long w) {
             d.Tool("xdotool windowactivate --sync " + std::to_string(w) + " key alt+F4");
         },
         true},
        {"the window destroyed (xdotool windowclose)",
         [](Desktop& d, unsigned long w) { d.Tool("xdotool windowclose " + std::to_string(w)); }, false},
        {"the X server gone", [](Desktop& d, unsigned long) { d.EndServer(); }, false},
    };
    // One desktop for all: the server goes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder("ended");
        StartGame("at 30\ncapture\n", {"--frames", "1000000", "--capture", "capture"});
        const unsigned long window = WindowOnceCaptured(30);
        ASSERT_NE(window, 0u) << "the game did not reach its title menu\n" << Output();
        c.end(desktop_, window);
        auto asked = Clock::now();
        EXPECT_TRUE(EndedWithStatusZero([&] {
            if (!c.again || Clock::now() - asked < 1s) return;
            c.end(desktop_, window);
            asked = Clock::now();
        }));
        EXPECT_TRUE(SaveFolderIsWhole());
        EXPECT_EQ(Output().find("X Error"), std::string::npos) << Output();
    }
}

// A window of another program that goes while the game runs is no reason for the game to end:
// the window manager ended, killed or replaced (its frame around the game's window destroyed, while
// the game may still ask where the frame lies), a drag whose source window is gone before the game
// asks about it. The game goes on, without its frame until a window manager takes it again, and
// answers the new one's close (Alt+F4) as ever: status 0, its files whole.
TEST_F(DesktopWindow, AWindowManagerOrADragSourceGoneUnderTheGameLeavesItRunning) {
    const struct {
        const char* name;
        int signal;  // how the window manager goes (0: replaced); none for the drag
        bool drag;
    } cases[] = {
        {"the window manager ended (SIGTERM), another started", SIGTERM, false},
        {"the window manager killed (SIGKILL), another started", SIGKILL, false},
        {"the window manager replaced (openbox --replace)", 0, false},
        {"a drag from a window that is gone", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder("others");
        StartGame("at 30\ncapture\n", {"--frames", "1000000", "--capture", "capture"});
        const unsigned long window = WindowOnceCaptured(30);
        ASSERT_NE(window, 0u) << "the game did not reach its title menu\n" << Output();
        const std::string id = std::to_string(window);
        if (c.drag) {
            const std::string source = desktop_.Tool(kDragFromGoneWindow.string() + " " + id);
            ASSERT_EQ(source.rfind("0x", 0), 0u) << source;
            // The game tells the request that failed, and goes on.
            ASSERT_TRUE(WaitUntil([&] { return game_.Ended() || CountInOutput("the game goes on") > 0; })) << Output();
        } else {
            ASSERT_TRUE(desktop_.ChangeWindowManager(c.signal)) << desktop_.Log();
            // The new window manager frames the game's window once it has taken it.
            ASSERT_TRUE(WaitUntil([&] {
                if (game_.Ended()) return true;
                const std::string tree = desktop_.Tool("xwininfo -tree -id " + id);
                const size_t parent = tree.find("Parent window id: 0x");
                if (parent == std::string::npos) return false;
                return tree.substr(parent, tree.find('\n', parent) - parent).find("(the root window)") ==
                       std::string::npos;
            })) << Output();
        }
        ASSERT_FALSE(game_.Ended()) << "the game ended\n" << Output();
        auto closed = Clock::now() - 1h;
        EXPECT_TRUE(EndedWithStatusZero([&] {
            if (Clock::now() - closed < 1s) return;
            desktop_.Tool("xdotool windowactivate --sync " + id + " key alt+F4");
            closed = Clock::now();
        }));
        EXPECT_TRUE(SaveFolderIsWhole());
        EXPECT_EQ(Output().find("X Error"), std::string::npos) << Output();
        EXPECT_EQ(Output().find("the game ends"), std::string::npos) << "the game ended of itself\n" << Output();
    }
}

// The presses of a key (by its X name) that reached a window, as xev, started on it, wrote them.
size_t PressesIn(const std::string& xevOutput, const std::string& key) {
    size_t presses = 0;
    const std::string named = ", " + key + ")";
    for (size_t at = xevOutput.find("KeyPress event"); at != std::string::npos;
         at = xevOutput.find("KeyPress event", at + 1)) {
        const size_t keysym = xevOutput.find("(keysym ", at);
        const size_t end = keysym == std::string::npos ? keysym : xevOutput.find(')', keysym);
        if (end != std::string::npos && xevOutput.compare(end + 1 - named.size(), named.size(), named) == 0) ++presses;
    }
    return presses;
}

// A name too short for the rule, ended on the GAMES screen with Return or keypad Enter, brings the
// rule's box up in the desktop's own window. The key held on as the box comes, with the X server's
// repeats, does not answer it; a fresh press does, and that press held on past the answer does not
// act on the screen behind the box (Return would start the game). The name stays as it was.
TEST_F(DesktopWindow, AKeyHeldOnTheNameRuleBoxNeitherAnswersItNorStartsTheGame) {
    // Repeats that reach the game's window, more than enough to have answered a box that took them.
    constexpr size_t kRepeats = 8;
    for (const char* key : {"Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        MakeFolder("held");
        // The GAMES screen, its tour declined, the name button, the old name rubbed out, "Ab" typed.
        std::string script = "at 6\nkey 40\nkey 193\nat 40\ntap 398 251\nat 50\ntap 412 85\nat 52\n";
        for (int i = 0; i < 16; ++i) script += "key 8\n";
        StartGame(script + "wait 2\ntext Ab\nat 70\ncapture\n", {"--frames", "1000000", "--capture", "capture"});
        const unsigned long window = WindowOnceCaptured(70);
        ASSERT_NE(window, 0u) << "the game did not reach its GAMES screen\n" << Output();
        const std::string id = std::to_string(window);
        const std::vector<std::string> games = SavedGameNames();
        ASSERT_EQ(games.size(), 1u);

        // xev tells which presses reach the game's window; it listens once it has seen one (Shift
        // types nothing into the name).
        Child watch;
        ASSERT_TRUE(watch.Start({"xev", "-id", id, "-event", "keyboard"}, {{"DISPLAY", desktop_.Display()}},
                                folder_ / "keys.txt"));
        const auto presses = [&](const std::string& name) {
            return PressesIn(e2e::ReadText(folder_ / "keys.txt"), name);
        };
        auto shifted = Clock::now() - 1h;
        ASSERT_TRUE(WaitUntil([&] {
            if (presses("Shift_L") > 0) return true;
            if (Clock::now() - shifted > 1s) {
                desktop_.Tool("xdotool windowactivate --sync " + id + " key shift");
                shifted = Clock::now();
            }
            return false;
        })) << "xev saw no key";

        // Held as the box is asked for: the repeats keep coming to the game's window, and the box
        // comes only once the key is let go.
        desktop_.Tool(std::string("xdotool keydown ") + key);
        ASSERT_TRUE(WaitUntil([&] { return presses(key) > kRepeats || CountInOutput("answer:") > 0; })) << Output();
        EXPECT_EQ(CountInOutput("[message box] Player Name"), 1u) << Output();
        ASSERT_EQ(CountInOutput("answer:"), 0u) << "the held key's repeats answered the box\n" << Output();
        desktop_.Tool(std::string("xdotool keyup ") + key);
        ASSERT_TRUE(WaitUntil([&] { return QuestionShown("Player Name") || game_.Ended(); })) << Output();
        ASSERT_EQ(CountInOutput("answer:"), 0u) << "the key's release answered the box\n" << Output();

        // A fresh press, held on: the box takes its first repeat for the answer; the repeats after
        // it come to the game's window.
        const size_t before = presses(key);
        desktop_.Tool(std::string("xdotool keydown ") + key);
        ASSERT_TRUE(WaitUntil([&] {
            return (CountInOutput("answer: OK (player)") == 1 && presses(key) > before + kRepeats) || game_.Ended();
        })) << Output();
        desktop_.Tool(std::string("xdotool keyup ") + key);

        // The GAMES screen is still there: its name button starts the typing again, and the name
        // rubbed out brings the box up once more.
        desktop_.Tool("xdotool mousemove --window " + id + " 412 85 click 1");
        desktop_.Tool("xdotool key --repeat 16 --repeat-delay 20 BackSpace");
        desktop_.Tool(std::string("xdotool key ") + key);
        ASSERT_TRUE(WaitUntil([&] {
            return CountInOutput("[message box] Player Name") == 2 || LevelStarted() || game_.Ended();
        })) << Output();
        ASSERT_FALSE(LevelStarted()) << "the held key started the game\n" << Output();
        ASSERT_TRUE(WaitUntil([&] { return QuestionShown("Player Name") || game_.Ended(); })) << Output();
        desktop_.Tool("xdotool key Escape");
        ASSERT_TRUE(WaitUntil([&] { return CountInOutput("answer: OK (player)") == 2 || game_.Ended(); })) << Output();

        auto closed = Clock::now() - 1h;
        EXPECT_TRUE(EndedWithStatusZero([&] {
            if (Clock::now() - closed < 1s) return;
            desktop_.Tool("xdotool windowactivate --sync " + id + " key alt+F4");
            closed = Clock::now();
        }));
        EXPECT_FALSE(LevelStarted()) << Output();
        EXPECT_EQ(SavedGameNames(), games) << "the name changed";
    }
}

// Whether the last event of a key (by its X name) that xev wrote was its release.
bool LetGoLastIn(const std::string& xevOutput, const std::string& key) {
    const size_t named = xevOutput.rfind(", " + key + ")");
    if (named == std::string::npos) return false;
    const size_t press = xevOutput.rfind("KeyPress event", named), release = xevOutput.rfind("KeyRelease event", named);
    return release != std::string::npos && (press == std::string::npos || release > press);
}

// The help key held where no page can be opened: the box that tells so waits for the key to be let
// go, and no longer than a few seconds, and neither while it waits nor after it do the key's
// repeats reach the game, where each would open the help again and ask once more, nor what they
// type. The help is on H here, and a name is being typed on the GAMES screen, so each press that
// reaches the game types one letter into it. Let go while the game is stopped, the key's last
// repeats come in with its release, all before the box; held on, the key sees the box open over
// it, and the repeats it sent to the game's window before the box took the focus stay away from
// the game, also once the key is let go on the box.
TEST_F(DesktopWindow, AHelpKeyHeldWhereNoPageOpensAsksAndTypesOnlyOnce) {
    constexpr size_t kRepeats = 4;
    constexpr int kH = 72;
    constexpr const char* kAsked = "[message box] Glimmerball Demo: The help page could not be opened";
    MakeFolder("help_held");
    e2e::WriteControlsWithHelpOn(folder_ / "save" / "controls.dat", kH);
    // An opener that opens nothing, as xdg-open where no browser is set up.
    const fs::path opener = folder_ / "bin" / "xdg-open";
    fs::remove(opener);
    std::ofstream(opener) << "#!/bin/sh\necho \"xdg-open $*\" >> \"$STAND_IN_DIALOG_LOG\"\nexit 3\n";
    fs::permissions(opener, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The GAMES screen, its tour declined, the name button, the old name rubbed out, "Ab" typed.
    std::string script = "at 6\nkey 40\nkey 193\nat 40\ntap 398 251\nat 50\ntap 412 85\nat 52\n";
    for (int i = 0; i < 16; ++i) script += "key 8\n";
    StartGame(script + "wait 2\ntext Ab\nat 70\ncapture\n", {"--frames", "1000000", "--capture", "capture"});
    const unsigned long window = WindowOnceCaptured(70);
    ASSERT_NE(window, 0u) << "the game did not reach its GAMES screen\n" << Output();
    const std::string id = std::to_string(window);
    const std::vector<std::string> games = SavedGameNames();
    ASSERT_EQ(games.size(), 1u);
    // The box bears the game's title too: it is the active window that is not the game's.
    const auto boxShown = [&] {
        const std::string active = desktop_.Tool("xdotool getactivewindow 2>/dev/null");
        return !active.empty() && active != id + "\n" && QuestionShown("Glimmerball Demo");
    };

    Child watch;
    ASSERT_TRUE(
        watch.Start({"xev", "-id", id, "-event", "keyboard"}, {{"DISPLAY", desktop_.Display()}}, folder_ / "keys.txt"));
    const auto keys = [&] { return e2e::ReadText(folder_ / "keys.txt"); };
    auto shifted = Clock::now() - 1h;
    ASSERT_TRUE(WaitUntil([&] {
        if (PressesIn(keys(), "Shift_L") > 0) return true;
        if (Clock::now() - shifted > 1s) {
            desktop_.Tool("xdotool windowactivate --sync " + id + " key shift");
            shifted = Clock::now();
        }
        return false;
    })) << "xev saw no key";

    const struct {
        const char* name;
        bool heldOn;  // past the wait's limit, else let go while the game is stopped
    } rounds[] = {{"let go while the game is stopped", false}, {"held past the wait's limit", true}};
    size_t asked = 0;
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        ++asked;
        const size_t before = PressesIn(keys(), "h");
        desktop_.Tool("xdotool keydown h");
        ASSERT_TRUE(WaitUntil([&] {
            return (CountInOutput(kAsked) >= asked && PressesIn(keys(), "h") > before + kRepeats) || game_.Ended();
        })) << Output();
        if (round.heldOn) {
            ASSERT_TRUE(WaitUntil([&] { return boxShown() || game_.Ended(); }))
                << "the box did not come while the key was held\n"
                << Output();
            // The focus goes back to the game's window for a while, as on a desktop slow to hand
            // it to the box: the key's repeats reach the window behind the box, and wait there
            // for the game. The key is let go on the box.
            std::string box = desktop_.Tool("xdotool getactivewindow 2>/dev/null");
            box.erase(box.find_last_not_of('\n') + 1);
            desktop_.Tool("xdotool windowfocus --sync " + id);
            const size_t behind = PressesIn(keys(), "h");
            ASSERT_TRUE(WaitUntil([&] { return PressesIn(keys(), "h") > behind + 2; })) << "no repeat behind the box";
            desktop_.Tool("xdotool windowfocus --sync " + box);
            desktop_.Tool("xdotool keyup h");
        } else {
            // The release reaches the game's window (or the box, on a machine slow enough for the
            // wait to have run out) while the game reads nothing.
            game_.Signal(SIGSTOP);
            desktop_.Tool("xdotool keyup h");
            const bool letGo = WaitUntil([&] { return LetGoLastIn(keys(), "h") || boxShown(); });
            game_.Signal(SIGCONT);
            ASSERT_TRUE(letGo) << "the release reached no window";
            ASSERT_TRUE(WaitUntil([&] { return boxShown() || game_.Ended(); })) << Output();
        }
        ASSERT_FALSE(game_.Ended()) << Output();
        desktop_.Tool("xdotool key Return");
        ASSERT_TRUE(WaitUntil([&] { return CountInOutput("answer: OK (player)") == asked || game_.Ended(); }))
            << Output();
    }

    // Return ends the name, "Abhh" with one letter of each press: long enough, it names the saved
    // game from here on.
    desktop_.Tool("xdotool windowactivate --sync " + id + " key Return");
    ASSERT_TRUE(WaitUntil([&] {
        return SavedGameNames() != games || CountInOutput("[message box] Player Name") > 0 || game_.Ended();
    })) << "the name was not taken\n"
        << Output();
    auto closed = Clock::now() - 1h;
    EXPECT_TRUE(EndedWithStatusZero([&] {
        if (Clock::now() - closed < 1s) return;
        desktop_.Tool("xdotool windowactivate --sync " + id + " key alt+F4");
        closed = Clock::now();
    }));
    EXPECT_EQ(CountInOutput(kAsked), asked) << "a repeat of the help key asked again\n" << Output();
    const std::string opened = e2e::ReadText(folder_ / "dialogs.txt");
    size_t runs = 0;
    for (size_t at = opened.find("xdg-open"); at != std::string::npos; at = opened.find("xdg-open", at + 1)) ++runs;
    EXPECT_EQ(runs, asked) << opened;
    EXPECT_EQ(SavedGameNames(), std::vector<std::string>{"Abhh.savedgame"}) << "not the name typed";
}

// Where fonts-urw-base35 puts its faces for the X server (scripts/check-programs checks it).
constexpr const char* kUrwType1Fonts = "/usr/share/fonts/X11/Type1";

// The desktop's box telling of a damaged current saved game, which the game moves aside at the
// start: SDL's own box on the X server, read from outside.
class DesktopBox : public DesktopWindow {
protected:
    // The box's font pattern takes the first face on the server's font path that matches it. The
    // server's own path puts xfonts-base's fixed faces first (a plain Xvfb install brings them, as
    // every desktop has them), so where fonts-urw-base35 is installed its X11 folder comes first
    // instead, and the box draws in URW Gothic, the face that its line length is measured in. The
    // built-in faces stay for the server's cursor and default font. Without it the server keeps
    // its own path, and the box whatever face that gives.
    DesktopBox() {
        if (fs::exists(fs::path(kUrwType1Fonts) / "fonts.dir"))
            desktop_.SetFontPath(std::string(kUrwType1Fonts) + ",built-ins");
    }

    // Starts the game in a fresh folder whose only saved game, named `name` (as its file is, in
    // UTF-8), is damaged, with the environment changes, and waits for the box; its window, or ""
    // where none came (the game's output tells).
    std::string DamagedGameNotice(const std::string& folder, const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& environment) {
        MakeFolder(folder);
        std::ofstream(folder_ / "save" / (name + ".savedgame")) << "not a saved game";
        StartGame("", {"--frames", "30"}, environment);
        std::string box;
        const bool shown = WaitUntil([&] {
            if (game_.Ended()) return true;
            if (CountInOutput("[message box] Glimmerball Demo: The saved game " + name) == 0) return false;
            box =
                std::to_string(std::strtoul(desktop_.Tool("xdotool getactivewindow 2>/dev/null").c_str(), nullptr, 10));
            return box != "0" && box != std::to_string(GameWindow()) && QuestionShown("Glimmerball Demo");
        });
        return shown && !game_.Ended() ? box : "";
    }
    // What the box shows once it has drawn: the same twice in a row. False when it cannot be read.
    bool ReadBox(const std::string& box, e2e::Picture& out) {
        const fs::path file = folder_ / "box.bmp";
        e2e::Picture before;
        const bool steady = WaitUntil(
            [&] {
                fs::remove(file);
                desktop_.Tool("import -window " + box + " BMP3:" + file.string() + " 2>/dev/null");
                e2e::Picture read;
                if (!e2e::ReadCapture(file, read) || read.pixels.empty()) return false;
                const bool same = read == before;
                before = std::move(read);
                return same;
            },
            20s);
        out = before;
        return steady;
    }
    // Return answers the box, and the game goes on to its end.
    void AnswerWithReturn() {
        desktop_.Tool("xdotool key Return");
        EXPECT_TRUE(EndedWithStatusZero());
        EXPECT_EQ(CountInOutput("[message box] answer: OK (player)"), 1u) << Output();
    }
};

bool HasUtf8CLocale() {
    const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) return false;
    freelocale(utf8);
    return true;
}

// The face the box's line length is measured in (engine/system/sdl/sdl_box_text.h): URW Gothic, as
// the X server names it, at the size that the box's font pattern asks for.
constexpr const char* kMeasuredFace = "-adobe-avantgarde-medium-r-normal--17-120-";

// A notice as long as the game tells comes up in the desktop's box, which breaks lines only where
// the text does and is as wide as its widest line, whatever the screen: here a damaged current saved
// game, named in the widest character of the box's face, the OE ligature, and longer than a line,
// is moved aside at the start and the player told. The box, its frame included, fits a screen 800
// pixels wide, and Return answers it. Only the face that the line length is measured in tells a
// line that is too long: in the desktop's fixed face a line of 100 fits, hence the fixture's font
// path.
TEST_F(DesktopBox, ALongNoticeComesUpInABoxThatFitsAScreen800PixelsWide) {
    const std::string faces =
        desktop_.Tool("xlsfonts -u -fn '-*-*-medium-r-normal--*-120-*-*-*-*-iso8859-15' 2>/dev/null");
    if (faces.rfind(kMeasuredFace, 0) != 0)
        GTEST_SKIP() << "the X server gives the box "
                     << (faces.rfind('-', 0) != 0 ? std::string("no face") : faces.substr(0, faces.find('\n')))
                     << ", not the face its line length is measured in, URW Gothic, which fonts-urw-base35 "
                     << "puts in " << kUrwType1Fonts << " (scripts/install-deps installs it)";
    if (!HasUtf8CLocale()) GTEST_SKIP() << "this C library has no C.UTF-8 locale to draw the box in";
    std::string name;
    for (int i = 0; i < 60; ++i) name += "\xC5\x92";  // U+0152
    // Under a UTF-8 locale of its own, so that the box draws every letter whatever it does under C.
    const std::string box = DamagedGameNotice("notice", name, {{"LC_ALL", "C.UTF-8"}});
    ASSERT_NE(box, "") << "the box did not come up\n" << Output();
    const std::string geometry = desktop_.Tool("xwininfo -id " + box);
    const size_t width = geometry.find("Width: ");
    ASSERT_NE(width, std::string::npos) << geometry;
    unsigned left = 0, right = 0;
    ASSERT_EQ(std::sscanf(desktop_.Tool("xprop -id " + box + " _NET_FRAME_EXTENTS").c_str(),
                          "_NET_FRAME_EXTENTS(CARDINAL) = %u, %u", &left, &right),
              2);
    const unsigned long framedWidth = std::strtoul(geometry.c_str() + width + 7, nullptr, 10) + left + right;
    EXPECT_LE(framedWidth, 800u) << geometry;
    AnswerWithReturn();
}

// SDL's box draws through the locale of the environment, and under one that is not UTF-8 (C, none
// at all, or one named but not generated, as en_GB.UTF-8 is on a fresh Debian) it would end every
// line at its first letter outside ASCII. A notice naming a saved game in accented letters shows the
// same box under each of them as under C.UTF-8: every line whole.
TEST_F(DesktopBox, ANoticeInAccentedLettersShowsEveryLineWhateverTheLocale) {
    if (!sys::IsOnPath("import")) GTEST_SKIP() << "ImageMagick's import is not installed (scripts/install-deps)";
    if (!HasUtf8CLocale()) GTEST_SKIP() << "this C library has no C.UTF-8 locale to compare the box with";
    // Lines that start with an accented letter and lines that hold one further on.
    const std::string name =
        "\xC3\x89mile \xC3\xA0 l'\xC5\x92uvre \xC3\xA9t\xC3\xA9 d\xC3\xA9j\xC3\xA0 "
        "\xC3\x80 Fran\xC3\xA7oise";
    const std::vector<std::pair<std::string, std::string>> unset = {{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", ""}};
    const auto with = [&](std::vector<std::pair<std::string, std::string>> set) {
        set.insert(set.begin(), unset.begin(), unset.end());
        return set;
    };
    e2e::Picture whole;
    {
        SCOPED_TRACE("C.UTF-8");
        const std::string box = DamagedGameNotice("accents_utf8", name, with({{"LC_ALL", "C.UTF-8"}}));
        ASSERT_NE(box, "") << "the box did not come up\n" << Output();
        ASSERT_TRUE(ReadBox(box, whole)) << "the box could not be read";
        AnswerWithReturn();
    }
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> environment;
    } locales[] = {
        {"LANG=C", with({{"LANG", "C"}})},
        {"no locale", with({})},
        {"a locale not generated", with({{"LANG", "xx_XX.UTF-8"}})},
    };
    for (const auto& locale : locales) {
        SCOPED_TRACE(locale.name);
        const std::string folder = std::string("accents_") + std::to_string(&locale - locales);
        const std::string box = DamagedGameNotice(folder, name, locale.environment);
        ASSERT_NE(box, "") << "the box did not come up\n" << Output();
        e2e::Picture shown;
        ASSERT_TRUE(ReadBox(box, shown)) << "the box could not be read";
        EXPECT_TRUE(shown == whole) << "the box differs from the one under C.UTF-8 (" << shown.width << "x"
                                    << shown.height << " against " << whole.width << "x" << whole.height << "): see "
                                    << (folder_ / "box.bmp");
        AnswerWithReturn();
    }
}

// A small tmpfs over a folder, mounted in a mount namespace of its own, so that a developer need
// not be root for it and nothing of it outlives the test. A holder process makes the mount
// namespace inside a user namespace of its own, which any user may make unless the kernel forbids
// it to those who are not root, else in the test's user namespace, which only root may; it mounts
// the tmpfs there and waits. It ends, and the mount with it, once the test's end of its pipe
// closes, also when the test dies. The test reaches the tmpfs through the holder's root in /proc,
// and the game joins the holder's namespaces before it starts: it sees the same folders, the tmpfs
// over the one, and so the X server's socket.
class PrivateTmpfs {
public:
    PrivateTmpfs() = default;
    PrivateTmpfs(const PrivateTmpfs&) = delete;
    PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;
    ~PrivateTmpfs() { End(); }

    // Mounts a tmpfs with the mount options over the folder: "" once it is mounted, else why not.
    std::string Mount(const fs::path& folder, const std::string& options) {
        const std::string where = fs::absolute(folder).string();
        // The user namespace maps this process's own user and group, so that the game and the
        // files in the tmpfs are the developer's, as anywhere else.
        const std::string users = std::to_string(geteuid()) + " " + std::to_string(geteuid()) + " 1\n";
        const std::string groups = std::to_string(getegid()) + " " + std::to_string(getegid()) + " 1\n";
        std::string why;
        for (const bool ownUsers : {true, false}) {
            int report[2], hold[2];
            if (pipe2(report, O_CLOEXEC) != 0) return std::strerror(errno);
            if (pipe2(hold, O_CLOEXEC) != 0) {
                close(report[0]);
                close(report[1]);
                return std::strerror(errno);
            }
            holder_ = fork();
            if (holder_ == 0) {
                // Only system calls from here, as in any child forked from threads.
                close(report[0]);
                close(hold[1]);
                Failure failure{};
                const auto fail = [&](int step) {
                    failure = {step, errno};
                    (void)!write(report[1], &failure, sizeof failure);
                    _exit(1);
                };
                const auto writeTo = [](const char* file, const std::string& text) {
                    const int to = open(file, O_WRONLY | O_CLOEXEC);
                    const bool written =
                        to >= 0 && write(to, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                    if (to >= 0) close(to);
                    return written;
                };
                if (unshare(ownUsers ? CLONE_NEWUSER | CLONE_NEWNS : CLONE_NEWNS) != 0) fail(kUnshare);
                if (ownUsers && (!writeTo("/proc/self/setgroups", "deny") || !writeTo("/proc/self/uid_map", users) ||
                                 !writeTo("/proc/self/gid_map", groups)))
                    fail(kMap);
                // Private, so that the tmpfs does not reach the namespace the copy came from.
                if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail(kPrivate);
                if (mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0) fail(kMount);
                (void)!write(report[1], &failure, sizeof failure);
                char end = 0;
                while (read(hold[0], &end, 1) < 0 && errno == EINTR) {
                }
                _exit(0);
            }
            close(report[1]);
            close(hold[0]);
            Failure failure{kFork, errno};
            ssize_t got = -1;
            if (holder_ > 0) {
                // The holder writes before it waits, or ends: no wait on time.
                do got = read(report[0], &failure, sizeof failure);
                while (got < 0 && errno == EINTR);
                if (got != sizeof failure) failure = {kEnded, 0};
            }
            close(report[0]);
            holdEnd_ = hold[1];
            if (failure.step == kMounted) {
                const std::string namespaces = "/proc/" + std::to_string(holder_) + "/ns/";
                users_ = ownUsers ? open((namespaces + "user").c_str(), O_RDONLY | O_CLOEXEC) : -1;
                mounts_ = open((namespaces + "mnt").c_str(), O_RDONLY | O_CLOEXEC);
                if ((!ownUsers || users_ >= 0) && mounts_ >= 0) return "";
                failure = {kOpen, errno};
            }
            End();
            why += std::string(why.empty() ? "" : "; ") +
                   (ownUsers ? "in a user namespace of its own, " : "in the test's user namespace, ") +
                   kSteps[failure.step] + (failure.error != 0 ? std::string(": ") + std::strerror(failure.error) : "");
        }
        return why;
    }
    // The folder under the tmpfs as this process reaches it, through the holder's root.
    fs::path Seen(const fs::path& folder) const {
        return fs::path("/proc") / std::to_string(holder_) / "root" / fs::absolute(folder).relative_path();
    }
    // Joins the holder's namespaces in a child process before its exec, and goes to the folder
    // (joining a mount namespace leaves its root as the working folder); ends the child where it
    // cannot. Only system calls, as after a fork.
    void Join(const char* folder) const {
        static constexpr char kCannot[] = "cannot join the namespaces of the small tmpfs\n";
        if ((users_ >= 0 && setns(users_, CLONE_NEWUSER) != 0) || setns(mounts_, CLONE_NEWNS) != 0 ||
            chdir(folder) != 0) {
            (void)!write(2, kCannot, sizeof kCannot - 1);
            _exit(125);
        }
    }

private:
    // How far the holder came: an index into kSteps.
    enum Step { kMounted, kUnshare, kMap, kPrivate, kMount, kFork, kEnded, kOpen };
    static constexpr const char* kSteps[] = {
        "mounted",  "no namespace", "no map of the user", "no private mounts",
        "no mount", "no process",   "the holder ended",   "its namespaces not open"};
    struct Failure {
        int step;
        int error;
    };

    void End() {
        for (int* fd : {&holdEnd_, &users_, &mounts_}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
        if (holder_ > 0) waitpid(holder_, nullptr, 0);
        holder_ = -1;
    }

    pid_t holder_ = -1;
    int holdEnd_ = -1;
    int users_ = -1;
    int mounts_ = -1;
};

// A damaged saved game is loaded while its disk is full (a small tmpfs over the save folder, where
// the machine lets the test make one: PrivateTmpfs), so that its file as found can be kept nowhere;
// the box says so. Room comes back while the box is up, and then the X server goes away under the
// box: the game ends as it does without a server, and its quit leaves the file as it was found.
TEST_F(DesktopWindow, AServerGoneUnderTheBoxOfADamagedGameKeptNowhereLeavesItsFile) {
    MakeFolder("kept_nowhere");
    const fs::path save = folder_ / "save";
    int status = -1;
    const std::string made = e2e::RunCommand(
        "LC_ALL=en_GB.UTF-8 '" + (folder_ / "glimmerball").string() + "' --headless --fixed-step --frames 10", &status);
    ASSERT_EQ(status, 0) << made;
    fs::path name;
    for (const auto& entry : fs::directory_iterator(save))
        if (entry.path().extension() == ".savedgame") name = entry.path().filename();
    ASSERT_FALSE(name.empty()) << made;
    std::string bytes = e2e::ReadText(save / name);
    const size_t scoreAt = bytes.find(std::string("Demo", 5)) + 5;  // Demo's score: its checksum fails
    ASSERT_LT(scoreAt, bytes.size());
    bytes[scoreAt] = static_cast<char>(bytes[scoreAt] ^ 0x10);
    const fs::path held = folder_ / "held";
    fs::rename(save, held);
    fs::create_directory(save);
    PrivateTmpfs disk;
    if (const std::string why = disk.Mount(save, "size=256k"); !why.empty())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << why << "); tests/app covers the same";
    const fs::path seen = disk.Seen(save);
    fs::copy(held, seen, fs::copy_options::recursive);
    const fs::path file = seen / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    fs::remove(seen / "log.txt");
    {
        std::ofstream filler(seen / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    // Else the mount would outlive the test, on the developer's machine.
    ASSERT_TRUE(fs::is_empty(save)) << "the tmpfs reached the test's own mount namespace";

    StartGame("", {"--frames", "1000000"}, {}, true, [&] { disk.Join(folder_.c_str()); });
    ASSERT_TRUE(WaitUntil([&] {
        return game_.Ended() || (CountInOutput("[message box] Glimmerball Demo: The saved game ") > 0 &&
                                 QuestionShown("Glimmerball Demo"));
    })) << "the box did not come up\n"
        << Output();
    ASSERT_FALSE(game_.Ended()) << "the game ended instead of telling\n" << Output();
    EXPECT_NE(Output().find("The damaged file could not be kept anywhere"), std::string::npos) << Output();
    fs::remove(seen / "filler");
    desktop_.EndServer();
    EXPECT_TRUE(EndedWithStatusZero());
    EXPECT_TRUE(e2e::ReadText(file) == bytes) << "the file as found was saved over";
    EXPECT_NE(e2e::ReadText(seen / "log.txt").find("Saved settings."), std::string::npos)
        << "no room came back for the quit's saves\n"
        << e2e::ReadText(seen / "log.txt");
}

// A window resized and given its size back between two frames shows its whole picture again, as
// the game writes it at a later frame (its captures read the window's own pixels): SDL's new pixels
// at the old size often lie where the old ones lay, and held only the rows that changed after.
// Not every resize meets the old address, so the window is resized a few times.
TEST_F(DesktopWindow, AWindowResizedAndGivenItsSizeBackShowsItsWholePicture) {
    MakeFolder("resized");
    constexpr int kTitle = 30, kStep = 60, kLast = 6000, kRounds = 6;
    std::string script = "at " + std::to_string(kTitle) + "\ncapture\n";
    for (int frame = kStep; frame <= kLast; frame += kStep) script += "at " + std::to_string(frame) + "\ncapture\n";
    StartGame(script, {"--frames", std::to_string(kLast + 100), "--capture", "capture"});
    const auto capture = [&](int frame) { return folder_ / "capture" / e2e::CaptureName(frame); };
    const unsigned long window = WindowOnceCaptured(kTitle);
    ASSERT_NE(window, 0u) << "the game did not reach its title menu\n" << Output();
    e2e::Picture title;
    ASSERT_TRUE(WaitUntil([&] { return e2e::ReadCapture(capture(kTitle), title) && !title.pixels.empty(); }));
    // Below the title's crawling arcs the screen stands still: the menu, the footer, the stars.
    const e2e::Area still = {0, title.height * 5 / 8, title.width, title.height};
    const int area = (still.right - still.left) * (still.bottom - still.top);
    const std::string id = std::to_string(window);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        desktop_.Tool("xdotool windowsize " + id + " 700 520 windowsize " + id + " 640 480");
        // The second capture still to come, so that the game has met both size events before it.
        int after = kStep;
        while (after <= kLast && fs::exists(capture(after))) after += kStep;
        after += kStep;
        ASSERT_LT(after, kLast) << "the run went too fast for the resizes";
        e2e::Picture resized;
        ASSERT_TRUE(WaitUntil([&] {
            return fs::exists(capture(after + kStep)) && e2e::ReadCapture(capture(after), resized);
        })) << Output();
        ASSERT_EQ(resized.width, title.width);
        ASSERT_EQ(resized.height, title.height);
        EXPECT_LT(e2e::DifferingPixels(title, resized, still), area / 50) << "the resized window lost its picture";
    }
    desktop_.Tool("xdotool windowclose " + id);
    EXPECT_TRUE(EndedWithStatusZero());
}

// The pause menu over the first level's intro, reached from the title menu (the GAMES screen, its
// first-visit question answered No, a new saved game and its start, then the back key), captured
// twice: its picture stands still from there on.
constexpr const char* kPausedFirstLevel =
    "at 6\nkey 40\nwait 2\nkey 193\nwait 2\nat 40\ntap 398 251\nwait 2\nat 50\ntap 462 85\nwait 2\n"
    "at 60\ntap 515 332\nwait 2\nat 130\nkey 196\nwait 2\nat 140\ncapture\nat 150\ncapture\n";

// How many pixels of what a window of width by height shows differ from the picture as the game
// lays it out there: at the largest whole scale that fits, centred, black around it. A window read
// at another size counts wholly wrong.
int WrongPixels(const e2e::Picture& shown, const e2e::Picture& picture, int width, int height) {
    if (shown.width != width || shown.height != height) return width * height;
    const int scale = std::min(width / picture.width, height / picture.height);
    const int left = (width - picture.width * scale) / 2, top = (height - picture.height * scale) / 2;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = x - left, py = y - top;
            const bool inside = px >= 0 && py >= 0 && px < picture.width * scale && py < picture.height * scale;
            const uint16_t wanted =
                inside ? picture.pixels[static_cast<size_t>(py / scale) * picture.width + px / scale] : 0;
            wrong += shown.pixels[static_cast<size_t>(y) * width + x] != wanted;
        }
    }
    return wrong;
}

// After a storm of resizes the window shows the picture whole at its last size within half a
// second, while the pause menu stands still and no frame of the game would draw it again. The
// storm's steps follow each other as soon as the desktop has applied the one before, every third a
// pair of sizes of which the game may see only the second. What the window shows is read from the
// X server: the first reading that begins half a second or more after the window reported its last
// size must be whole, so a slow machine only gives the game more time.
TEST_F(DesktopWindow, AStormOfResizesEndsWithTheLastSizeDrawnWholeAtOnce) {
    if (!sys::IsOnPath("import")) GTEST_SKIP() << "ImageMagick's import is not installed (scripts/install-deps)";
    MakeFolder("storm");
    StartGame(kPausedFirstLevel, {"--frames", "1000000", "--capture", "capture"});
    const unsigned long window = WindowOnceCaptured(150);
    ASSERT_NE(window, 0u) << "the game did not reach the pause menu\n" << Output();
    e2e::Picture paused, later;
    ASSERT_TRUE(e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(140), paused) &&
                e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(150), later));
    ASSERT_TRUE(paused == later) << "the pause menu did not stand still\n" << Output();
    const std::string id = std::to_string(window);
    // What the X server shows in the window; false while it cannot be read.
    const auto readWindow = [&](e2e::Picture& out) {
        const fs::path file = folder_ / "window.bmp";
        fs::remove(file);
        desktop_.Tool("import -window " + id + " BMP3:" + file.string() + " 2>/dev/null");
        return e2e::ReadCapture(file, out);
    };
    e2e::Picture picture;
    ASSERT_TRUE(readWindow(picture)) << "the window could not be read";
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);

    uint32_t seed = 12345;
    const auto size = [&] {
        const auto next = [&](int low, int high) {
            seed = seed * 1103515245u + 12345u;
            return low + static_cast<int>((seed >> 16) % static_cast<uint32_t>(high - low + 1));
        };
        const int width = next(100, 1000);
        return " " + id + " " + std::to_string(width) + " " + std::to_string(next(80, 760));
    };
    const struct {
        const char* name;
        int width, height;
    } lasts[] = {{"a larger window, with bars", 900, 700}, {"the size it opened at", 640, 480}};
    for (const auto& last : lasts) {
        SCOPED_TRACE(last.name);
        for (int step = 0; step < 30; ++step) {
            std::string command = "xdotool";
            if (step % 3 == 2) command += " windowsize" + size();  // followed at once by the next
            command += " windowsize --sync" + size();
            desktop_.Tool(command);
        }
        const std::string geometry = std::to_string(last.width) + "x" + std::to_string(last.height);
        desktop_.Tool("xdotool windowsize " + id + " " + std::to_string(last.width) + " " +
                      std::to_string(last.height));
        ASSERT_TRUE(WaitUntil([&] {
            return desktop_.Tool("xdotool getwindowgeometry " + id).find("Geometry: " + geometry + "\n") !=
                   std::string::npos;
        })) << "the window did not take its last size";
        const auto sized = Clock::now();
        const auto msSinceSized = [&] {
            return static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sized).count());
        };
        const int allowed = last.width * last.height / 200;
        long firstAt = -1, wholeAt = -1;
        int firstWrong = -1;
        // After the first reading the polling goes on only to tell when the picture came whole.
        WaitUntil(
            [&] {
                const long at = msSinceSized();
                e2e::Picture shown;
                if (at < 500 || !readWindow(shown)) return false;
                const int wrong = WrongPixels(shown, picture, last.width, last.height);
                if (firstAt < 0) firstAt = at, firstWrong = wrong;
                if (wrong > allowed) return false;
                wholeAt = at;
                return true;
            },
            20s);
        ASSERT_GE(firstAt, 0) << "the window could not be read at its last size";
        EXPECT_LE(firstWrong, allowed) << firstWrong << " of " << last.width * last.height << " pixels were wrong "
                                       << firstAt << " ms after the window took its last size; "
                                       << (wholeAt < 0 ? "it was not whole 20 s after"
                                                       : "it came whole after " + std::to_string(wholeAt) + " ms");
    }
    desktop_.Tool("xdotool windowclose " + id);
    EXPECT_TRUE(EndedWithStatusZero());
}

// Percent-encoded as the game puts a value into an address: letters and digits as they are.
std::string Encoded(const std::string& value) {
    std::string encoded;
    for (const char c : value) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        encoded += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : std::string(hex);
    }
    return encoded;
}

// Tell a friend in the desktop's form program, yad, from the GAMES screen's button: the sender's
// name starts as the saved game's. A friend's e-mail without a point after its at sign is refused
// with its own message, and the form comes back with every field as typed; once it is mended,
// Preview hands the opener the address of the fields typed, with preview=true, and sends nothing;
// the form stays until Cancel. On a desktop with zenity alone the button cancels at once.
TEST_F(DesktopWindow, TellAFriendsFormKeepsWhatWasTypedAndPreviewOpensThePageOfIt) {
    if (!sys::IsOnPath("yad")) GTEST_SKIP() << "yad is not installed (scripts/install-deps)";
    test_support::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    const std::string script = server.BaseAddress() + "taf.asp\r\n";
    server.SetResponder([script](const std::string& target) {
        return target == "/external/tellafriend.txt" ? script : std::string("sent");
    });
    // The GAMES screen (its tour question answered No), then its Tell a friend button.
    const std::string toTheForm =
        "at 120\nkey 40\nwait 2\nkey 193\nwait 32\ntap 398 251\nwait 22\ntap 515 432\nwait 2\n";
    const auto startAtTheForm = [&](const char* name, bool withDesktopPrograms) {
        MakeFolder(name);
        std::ofstream(folder_ / "save" / "registry.ini")
            << "[HKLM\\Software\\Brevant Graphics\\Web]\nWebHost=string:" << server.BaseAddress() << "\n";
        StartGame(toTheForm, {"--frames", "400"}, {}, withDesktopPrograms);
    };

    startAtTheForm("friend", true);
    // The form once it has the focus, a new one after each answer (the opener's window took the
    // focus for a moment and gave it back).
    size_t formsSeen = 0;
    const auto formUp = [&]() -> ::testing::AssertionResult {
        auto found = Clock::now();
        const bool up = WaitUntil([&] {
            if (game_.Ended() || CountInOutput("[form] Tell a friend") <= formsSeen) return game_.Ended();
            const std::string form = desktop_.Tool("xdotool search --name '^Tell a friend$' 2>/dev/null");
            if (form.empty()) return false;
            if (QuestionShown("Tell a friend")) return true;
            if (Clock::now() - found > 2s) {
                desktop_.Tool("xdotool windowactivate " + std::to_string(std::strtoul(form.c_str(), nullptr, 10)));
                found = Clock::now();
            }
            return false;
        });
        if (!up || game_.Ended()) return ::testing::AssertionFailure() << "no form came up\n" << Output();
        ++formsSeen;
        return ::testing::AssertionSuccess();
    };
    const auto type = [&](const std::string& text) { desktop_.Tool("xdotool type --delay 30 '" + text + "'"); };
    // The game's box of this caption, answered with Return as a player does.
    const auto answerBox = [&](const char* caption) -> ::testing::AssertionResult {
        const size_t answered = CountInOutput("answer: OK (player)");
        if (!WaitUntil([&] { return game_.Ended() || QuestionShown(caption); }) || game_.Ended())
            return ::testing::AssertionFailure() << "no box " << caption << "\n" << Output();
        desktop_.Tool("xdotool key Return");
        if (!WaitUntil([&] { return game_.Ended() || CountInOutput("answer: OK (player)") > answered; }))
            return ::testing::AssertionFailure() << "the box " << caption << " stayed\n" << Output();
        return ::testing::AssertionSuccess();
    };

    // The sender's name is left as the form shows it; Tab goes through the fields, then to Preview.
    ASSERT_TRUE(formUp());
    desktop_.Tool("xdotool key Tab");
    type("alice@example.org");
    desktop_.Tool("xdotool key Tab");
    type("Bob Smith");
    desktop_.Tool("xdotool key Tab");
    type("bob@example");
    desktop_.Tool("xdotool key Tab space");
    ASSERT_TRUE(answerBox("Error"));
    EXPECT_EQ(CountInOutput("[message box] Error: Please enter a valid email address."), 1u) << Output();
    // Back with the fields as typed: only the friend's e-mail is mended.
    ASSERT_TRUE(formUp());
    desktop_.Tool("xdotool key Tab Tab Tab ctrl+a");
    type("bob@example.org");
    desktop_.Tool("xdotool key Tab space");
    ASSERT_TRUE(answerBox("Note"));
    ASSERT_TRUE(WaitUntil([&] { return e2e::ReadText(folder_ / "dialogs.txt").find("answered") != std::string::npos; }))
        << "the opener was not started\n"
        << Output();
    ASSERT_TRUE(formUp()) << "the form did not stay after the preview";
    desktop_.Tool("xdotool key Escape");
    // The page took the focus and gave it back, as the form came back only once it had: the game
    // steps back as for any page it opened, and the player's key (Down, harmless here) wakes it.
    auto lastKey = Clock::now();
    EXPECT_TRUE(EndedWithStatusZero([&] {
        if (Clock::now() - lastKey < 300ms || CountInOutput("[form] Tell a friend") > 3) return;
        desktop_.Tool("xdotool key Down");
        lastKey = Clock::now();
    }));
    EXPECT_EQ(CountInOutput("[form] Tell a friend"), 3u) << Output();

    const std::vector<std::string> games = SavedGameNames();
    ASSERT_EQ(games.size(), 1u);
    const std::string stored = fs::path(games[0]).stem().string();
    const std::string opened = e2e::ReadText(folder_ / "dialogs.txt");
    EXPECT_NE(
        opened.find("xdg-open " + server.BaseAddress() +
                    "taf.asp?tellafriend=true&product=18&toname=Bob%20Smith&toemail=bob%40example%2Eorg&fromname=" +
                    Encoded(stored) + "&fromemail=alice%40example%2Eorg&preview=true\n"),
        std::string::npos)
        << opened;
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/external/tellafriend.txt"}) << "a preview sends nothing";

    // zenity's form can neither fill its fields in nor give them back for Preview: with zenity
    // alone there is no form program, and the button says so in the game's box (it bears the
    // game's title too: the active window that is not the game's), which Return answers.
    startAtTheForm("friend_zenity", false);
    ASSERT_TRUE(WaitUntil([&] {
        if (game_.Ended()) return true;
        const unsigned long active =
            std::strtoul(desktop_.Tool("xdotool getactivewindow 2>/dev/null").c_str(), nullptr, 10);
        return CountInOutput("[message box] Glimmerball Demo: The Tell A Friend form cannot be shown") == 1 &&
               active != 0 && active != GameWindow() && QuestionShown("Glimmerball Demo");
    })) << Output();
    ASSERT_FALSE(game_.Ended()) << "no box told what the form needs\n" << Output();
    desktop_.Tool("xdotool key Return");
    EXPECT_TRUE(EndedWithStatusZero());
    EXPECT_EQ(CountInOutput("[form] answer: cancel (no form program"), 1u) << Output();
    EXPECT_EQ(CountInOutput("answer: OK (player)"), 1u) << Output();
    EXPECT_EQ(e2e::ReadText(folder_ / "dialogs.txt"), "") << "a dialog was started";
}

// A preview that the desktop's opener fails to open is told in the game's box before the form
// comes back, not once the player has closed it. The script answers the form (Preview, then
// Cancel) and the boxes, so no form program is needed; the opener is one that fails.
TEST_F(DesktopWindow, APreviewTheOpenerFailsOnIsToldBeforeTheFormComesBack) {
    test_support::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    const std::string script = server.BaseAddress() + "taf.asp\r\n";
    server.SetResponder([script](const std::string& target) {
        return target == "/external/tellafriend.txt" ? script : std::string("sent");
    });
    MakeFolder("friend_preview_fails");
    std::ofstream(folder_ / "save" / "registry.ini")
        << "[HKLM\\Software\\Brevant Graphics\\Web]\nWebHost=string:" << server.BaseAddress() << "\n";
    const fs::path opener = folder_ / "bin" / "xdg-open";
    fs::remove(opener);
    std::ofstream(opener) << "#!/bin/sh\necho \"xdg-open $*\" >> \"$STAND_IN_DIALOG_LOG\"\nexit 3\n";
    fs::permissions(opener, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The answers queue up first; then the GAMES screen (its tour question answered No) and its
    // Tell a friend button.
    StartGame(
        "at 100\nform 1 Me|me@x.test|Bob|bob@example.org\nanswer ok\nanswer ok\nform cancel\n"
        "at 120\nkey 40\nwait 2\nkey 193\nwait 32\ntap 398 251\nwait 22\ntap 515 432\nwait 2\n",
        {"--frames", "300"}, {}, false);
    EXPECT_TRUE(EndedWithStatusZero());

    const std::string output = Output();
    const size_t firstForm = output.find("[form] Tell a friend");
    const size_t note = output.find("[message box] Note: You will now be forwarded");
    const size_t told = output.find("[message box] Glimmerball Demo: The Tell A Friend preview could not be opened");
    const size_t secondForm =
        firstForm == std::string::npos ? firstForm : output.find("[form] Tell a friend", firstForm + 1);
    ASSERT_NE(secondForm, std::string::npos) << output;
    ASSERT_NE(told, std::string::npos) << output;
    EXPECT_TRUE(firstForm < note && note < told && told < secondForm) << output;
    EXPECT_NE(
        e2e::ReadText(folder_ / "dialogs.txt").find("xdg-open " + server.BaseAddress() + "taf.asp?tellafriend=true"),
        std::string::npos)
        << "the opener was not started";
}

// openbox sends its closes as it handles the presses and clicks that ask for them: once it has
// moved the window as asked after them, they are on their way to the game, ahead of anything sent
// later. `moves` counts the moves, which go back and forth.
void LetOpenboxCatchUp(const Desktop& desktop, const std::string& window, int& moves) {
    ++moves;
    desktop.Tool("xdotool windowmove --sync " + window + " " + std::to_string(100 + moves % 2 * 40) + " 100");
}

// Clicks the close button of the window's frame: the middle of the rightmost button of openbox's
// title bar, which is as tall as the bar. False when the frame could not be told.
bool ClickCloseButton(const Desktop& desktop, const std::string& window) {
    const std::string geometry = desktop.Tool("xwininfo -id " + window);
    const size_t x = geometry.find("Absolute upper-left X:"), y = geometry.find("Absolute upper-left Y:");
    const size_t width = geometry.find("Width:");
    unsigned left = 0, right = 0, top = 0;
    if (x == std::string::npos || y == std::string::npos || width == std::string::npos ||
        std::sscanf(desktop.Tool("xprop -id " + window + " _NET_FRAME_EXTENTS").c_str(),
                    "_NET_FRAME_EXTENTS(CARDINAL) = %u, %u, %u", &left, &right, &top) != 3)
        return false;
    const long buttonX = std::strtol(geometry.c_str() + x + 22, nullptr, 10) +
                         std::strtol(geometry.c_str() + width + 6, nullptr, 10) + right - top / 2;
    const long buttonY = std::strtol(geometry.c_str() + y + 22, nullptr, 10) - top / 2;
    desktop.Tool("xdotool mousemove " + std::to_string(buttonX) + " " + std::to_string(buttonY) + " click 1");
    return true;
}

// The window manager asks the game to close on every press of Alt+F4, and on every repeat of one
// held: the closes that come while the editor's leave question is up, the one that brought it up
// included, are all answered by the player's one answer. Here Alt+F4 is pressed again while Alt is
// still held (the box waits for the keys to be let go), and the close button of the game's window
// is clicked while the box is up. After Cancel the editor goes on without a question: a brick laid
// after the answer shows. A close asked for after the answer is asked again, and its Yes saves the
// level and ends the game.
TEST_F(DesktopWindow, ClosesAskedForWhileTheLeaveQuestionIsUpAreAnsweredByIt) {
    if (!sys::IsOnPath("import")) GTEST_SKIP() << "ImageMagick's import is not installed (scripts/install-deps)";
    MakeFolder("closes");
    StartGame(kChangedEditorLevel, {"--frames", "1000000", "--capture", "capture"});
    const unsigned long window = WindowOnceCaptured(25);
    ASSERT_NE(window, 0u) << "the game did not reach the editor\n" << Output();
    const std::string id = std::to_string(window);
    const std::string question = "[message box] Leave Editor";
    int moves = 0;
    // The keys go once the game's window has the focus, again every 3 s while the game has not begun
    // to ask: a key sent too early reaches no window.
    const auto askToClose = [&](const std::string& keys) {
        const size_t before = CountInOutput(question);
        auto sent = Clock::now() - 1h;
        return WaitUntil([&] {
            if (game_.Ended() || CountInOutput(question) > before) return true;
            if (Clock::now() - sent > 3s) {
                desktop_.Tool("xdotool windowactivate --sync " + id + " " + keys);
                sent = Clock::now();
            }
            return false;
        });
    };
    const struct {
        const char* how;
        const char* keys;                 // the first close
        std::function<bool()> meanwhile;  // the closes while the question waits
        int cellX;                        // the brick laid after the answer, on the row of the first
    } ways[] = {
        {"Alt+F4 again while Alt is held", "keydown alt key F4",
         [&] {
             desktop_.Tool("xdotool key F4 key F4");
             LetOpenboxCatchUp(desktop_, id, moves);
             desktop_.Tool("xdotool keyup alt");
             return true;
         },
         182},
        {"the close button clicked while the box is up", "key alt+F4",
         [&] {
             if (!WaitUntil([&] { return QuestionShown("Leave Editor") || game_.Ended(); })) return false;
             const bool clicked = ClickCloseButton(desktop_, id) && ClickCloseButton(desktop_, id);
             LetOpenboxCatchUp(desktop_, id, moves);
             return clicked;
         },
         232},
    };
    size_t cancels = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const size_t asked = CountInOutput(question);
        ASSERT_TRUE(askToClose(way.keys)) << "the question did not come up\n" << Output();
        ASSERT_TRUE(way.meanwhile()) << "the closes could not be asked for\n" << Output();
        ASSERT_TRUE(WaitUntil([&] { return QuestionShown("Leave Editor") || game_.Ended(); })) << Output();
        ASSERT_FALSE(game_.Ended()) << "the game ended instead of asking\n" << Output();
        desktop_.Tool("xdotool key Escape");
        ++cancels;
        ASSERT_TRUE(WaitUntil([&] { return CountInOutput("answer: Cancel (player)") == cancels || game_.Ended(); }))
            << Output();

        // The brick comes once the game has taken what waited behind the box: a close asked again
        // would have come first. SDL takes a click that comes with the focus for the window manager's
        // (within 10 ms of it), so the click goes again every second until it is taken.
        const fs::path file = folder_ / "window.bmp";
        auto clicked = Clock::now() - 1h;
        ASSERT_TRUE(WaitUntil([&] {
            if (CountInOutput(question) > asked + 1 || game_.Ended()) return true;
            if (Clock::now() - clicked > 1s) {
                desktop_.Tool("xdotool mousemove --window " + id + " " + std::to_string(way.cellX) + " 235 click 1");
                clicked = Clock::now();
            }
            fs::remove(file);
            desktop_.Tool("import -window " + id + " BMP3:" + file.string() + " 2>/dev/null");
            e2e::Picture shown;
            return e2e::ReadCapture(file, shown) && shown.width == 640 && shown.height == 480 &&
                   shown.pixels[static_cast<size_t>(235) * shown.width + way.cellX] != 0;
        })) << "the brick did not show\n"
            << Output();
        ASSERT_EQ(CountInOutput(question), asked + 1) << "the question came back after Cancel\n" << Output();
    }

    ASSERT_TRUE(askToClose("key alt+F4")) << "a close after the answer was not asked\n" << Output();
    ASSERT_TRUE(WaitUntil([&] { return QuestionShown("Leave Editor") || game_.Ended(); })) << Output();
    desktop_.Tool("xdotool key Return");
    EXPECT_TRUE(EndedWithStatusZero());
    EXPECT_EQ(CountInOutput(question), 3u) << Output();
    EXPECT_EQ(CountInOutput("answer: Yes (player)"), 1u) << Output();
    EXPECT_TRUE(fs::exists(folder_ / "mine.lvl")) << "Yes did not save the level\n" << Output();
}

// Only a close's own question answers the closes that come while it is up: the close button clicked
// while another box is up (the GAMES screen's rule for names, a typed name too short) is taken once
// the box is answered, and ends the game.
TEST_F(DesktopWindow, ACloseAskedForWhileAnotherBoxIsUpEndsTheGameOnceTheBoxIsAnswered) {
    MakeFolder("close_behind_box");
    // The GAMES screen, its tour declined, the name button, the old name rubbed out, "Ab" typed and
    // ended with Return.
    std::string script = "at 6\nkey 40\nkey 193\nat 40\ntap 398 251\nat 50\ntap 412 85\nat 52\n";
    for (int i = 0; i < 16; ++i) script += "key 8\n";
    StartGame(script + "wait 2\ntext Ab\nwait 2\nkey 13\n", {"--frames", "1000000"});
    ASSERT_TRUE(WaitUntil([&] { return QuestionShown("Player Name") || game_.Ended(); })) << Output();
    ASSERT_FALSE(game_.Ended()) << Output();
    const std::string id = std::to_string(GameWindow());
    ASSERT_TRUE(ClickCloseButton(desktop_, id)) << "the window's frame could not be told";
    int moves = 0;
    LetOpenboxCatchUp(desktop_, id, moves);
    desktop_.Tool("xdotool key Return");
    EXPECT_TRUE(EndedWithStatusZero());
    EXPECT_EQ(CountInOutput("answer: OK (player)"), 1u) << Output();
}

// True while a window other than the game's, named `caption`, has the focus: a box is up.
bool BoxHasFocus(const Desktop& desktop, unsigned long gameWindow, const char* caption) {
    const std::string active = desktop.Tool("xdotool getactivewindow 2>/dev/null");
    const unsigned long window = std::strtoul(active.c_str(), nullptr, 10);
    return window != 0 && window != gameWindow &&
           desktop.Tool("xdotool getwindowname " + std::to_string(window) + " 2>/dev/null") ==
               std::string(caption) + "\n";
}

// The window manager pings a window that it has asked to close, and one that does not answer
// within about five seconds is called hung: openbox names it "[Not Responding]" and offers to kill
// the game. Here the close button is clicked while the start's box about a damaged saved game is
// up, and the game goes on answering for as long as it is up; the close, left for the game, ends it
// once the box is answered.
TEST_F(DesktopWindow, ACloseUnderABoxFindsTheGameAnsweringTheWindowManager) {
    MakeFolder("ping_under_box");
    std::ofstream(folder_ / "save" / "Zed.savedgame") << "not a saved game\n";
    StartGame("", {"--frames", "1000000"});
    unsigned long window = 0;
    ASSERT_TRUE(WaitUntil([&] {
        if (window == 0) window = GameWindow();
        return game_.Ended() || (window != 0 && BoxHasFocus(desktop_, window, "Glimmerball Demo"));
    })) << "the box did not come up\n"
        << Output();
    ASSERT_FALSE(game_.Ended()) << Output();
    EXPECT_TRUE(ClosedFromTheTitleBarAndNeverCalledHung(window));
    ASSERT_FALSE(game_.Ended()) << Output();
    desktop_.Tool("xdotool key Return");
    EXPECT_TRUE(EndedWithStatusZero());
    EXPECT_EQ(CountInOutput("answer: OK (player)"), 1u) << Output();
    EXPECT_TRUE(SaveFolderIsWhole());
}

// A desktop's End Process sends SIGTERM, a terminal's Ctrl+C SIGINT: under a box, as anywhere, the
// game ends at once with its saves, and takes the box with it. A box ended so answers as one closed
// without a button: under the editor's leave question that is Cancel, which starts no save dialog
// that would wait for a player.
TEST_F(DesktopWindow, AQuitSignalUnderABoxEndsTheGameWithItsSavesAndTheBox) {
    const struct {
        const char* name;
        int signal;
        bool inEditor;  // else the start's box about a damaged saved game
        const char* answer;
    } cases[] = {
        {"SIGTERM under the damaged game's box", SIGTERM, false, "answer: OK (ended by a quit signal)"},
        {"SIGINT under the damaged game's box", SIGINT, false, "answer: OK (ended by a quit signal)"},
        {"SIGTERM under the leave question", SIGTERM, true, "answer: Cancel (ended by a quit signal)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder("signal_under_box");
        const char* caption = c.inEditor ? "Leave Editor" : "Glimmerball Demo";
        unsigned long window = 0;
        if (c.inEditor) {
            StartGame(kChangedEditorLevel, {"--frames", "1000000", "--capture", "capture"});
            window = WindowOnceCaptured(25);
            ASSERT_NE(window, 0u) << "the game did not reach the editor\n" << Output();
            // The close goes again every 3 s until the game asks: a key sent too early reaches no
            // window.
            auto sent = Clock::now() - 1h;
            ASSERT_TRUE(WaitUntil([&] {
                if (game_.Ended() || CountInOutput("[message box] Leave Editor") > 0) return true;
                if (Clock::now() - sent > 3s) {
                    desktop_.Tool("xdotool windowactivate --sync " + std::to_string(window) + " key alt+F4");
                    sent = Clock::now();
                }
                return false;
            })) << Output();
        } else {
            std::ofstream(folder_ / "save" / "Zed.savedgame") << "not a saved game\n";
            StartGame("", {"--frames", "1000000"});
        }
        ASSERT_TRUE(WaitUntil([&] {
            if (window == 0) window = GameWindow();
            return game_.Ended() || (window != 0 && BoxHasFocus(desktop_, window, caption));
        })) << "the box did not come up\n"
            << Output();
        ASSERT_FALSE(game_.Ended()) << Output();
        game_.Signal(c.signal);
        EXPECT_TRUE(EndedWithStatusZero());
        EXPECT_EQ(CountInOutput(c.answer), 1u) << Output();
        EXPECT_TRUE(SaveFolderIsWhole());
        EXPECT_EQ(e2e::ReadText(folder_ / "dialogs.txt"), "") << "a dialog was started";
        EXPECT_TRUE(NoWindowLeft());
    }
}

// The form waits for its preview before it comes back, and the desktop is answered meanwhile as
// under the form: with the server holding the preview's address, the game's window is closed from
// its title bar and no window manager calls the game hung; a SIGTERM then stops the preview and
// ends the game with its saves, the form not shown again. The script answers the form and the box.
TEST_F(DesktopWindow, WhileTheFormWaitsForItsPreviewTheGameAnswersTheDesktop) {
    test_support::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetResponder([&server](const std::string&) { return server.BaseAddress() + "taf.asp\r\n"; });
    server.HoldFrom(0);
    MakeFolder("friend_preview_waits");
    std::ofstream(folder_ / "save" / "registry.ini")
        << "[HKLM\\Software\\Brevant Graphics\\Web]\nWebHost=string:" << server.BaseAddress() << "\n";
    StartGame(
        "at 100\nform 1 Me|me@x.test|Bob|bob@example.org\nanswer ok\nform cancel\n"
        "at 120\nkey 40\nwait 2\nkey 193\nwait 32\ntap 398 251\nwait 22\ntap 515 432\nwait 2\n",
        {"--frames", "1000000"}, {}, false);
    ASSERT_TRUE(server.WaitForRequests(1, 60000)) << "the preview asked nothing\n" << Output();
    unsigned long window = 0;
    ASSERT_TRUE(WaitUntil([&] { return game_.Ended() || (window = GameWindow()) != 0; })) << Output();
    ASSERT_FALSE(game_.Ended()) << Output();
    EXPECT_TRUE(ClosedFromTheTitleBarAndNeverCalledHung(window));
    ASSERT_FALSE(game_.Ended()) << Output();
    game_.Signal(SIGTERM);
    EXPECT_TRUE(EndedWithStatusZero());
    server.Release();
    EXPECT_NE(e2e::ReadText(folder_ / "save" / "log.txt").find("Tell A Friend preview stopped: the game is ending."),
              std::string::npos)
        << Output();
    EXPECT_EQ(CountInOutput("[form] Tell a friend"), 1u) << "the form came back\n" << Output();
    EXPECT_TRUE(SaveFolderIsWhole());
    EXPECT_TRUE(NoWindowLeft());
}

// A dialog program holds the game's thread as a box does, and the desktop is answered meanwhile as
// under a box: with the real zenity's Save As up over the editor, or yad's Tell a friend form over
// the GAMES screen, the game's window is closed from its title bar, and no window manager is led to
// call the game hung; a SIGTERM then ends the dialog and the game with its saves.
TEST_F(DesktopWindow, UnderADialogProgramTheGameAnswersTheWindowManagerAndEndsOnAQuitSignal) {
    const struct {
        const char* program;
        const char* script;
        const char* title;   // the dialog's window
        const char* answer;  // the game's line of it
    } cases[] = {
        {"zenity", "at 6\ntap 320 359\nwait 2\nat 10\ntap 320 343\nwait 2\nat 20\ntap 290 439\nwait 2\n",
         "Save Level As", "[file dialog] answer: cancel (ended by a quit signal)"},
        {"yad", "at 120\nkey 40\nwait 2\nkey 193\nwait 32\ntap 398 251\nwait 22\ntap 515 432\nwait 2\n",
         "Tell a friend", "[form] answer: cancel (ended by a quit signal)"},
    };
    for (const auto& c : cases) {
        if (!sys::IsOnPath(c.program)) GTEST_SKIP() << c.program << " is not installed (scripts/install-deps)";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        MakeFolder("ping_under_dialog");
        fs::remove(folder_ / "bin" / c.program);  // the real one, which stays up until answered
        std::ofstream(folder_ / "save" / "registry.ini")
            << "[HKLM\\Software\\Brevant Graphics\\Web]\nWebHost=string:http://127.0.0.1:9/\n";
        StartGame(c.script, {"--frames", "1000000"});
        unsigned long window = 0;
        std::string dialog;
        ASSERT_TRUE(WaitUntil([&] {
            if (window == 0) window = GameWindow();
            dialog = desktop_.Tool("xdotool search --name '^" + std::string(c.title) + "$' 2>/dev/null");
            return game_.Ended() || (window != 0 && !dialog.empty());
        })) << "the dialog did not come up\n"
            << Output();
        ASSERT_FALSE(game_.Ended()) << Output();
        // The dialog away from the game's title bar, whose close button is clicked.
        desktop_.Tool("xdotool windowmove --sync " + dialog.substr(0, dialog.find('\n')) + " 0 600");
        EXPECT_TRUE(ClosedFromTheTitleBarAndNeverCalledHung(window));
        ASSERT_FALSE(game_.Ended()) << Output();
        game_.Signal(SIGTERM);
        EXPECT_TRUE(EndedWithStatusZero());
        EXPECT_EQ(CountInOutput(c.answer), 1u) << Output();
        EXPECT_TRUE(SaveFolderIsWhole());
        EXPECT_TRUE(NoWindowLeft());
    }
}

// The paused game's window resized while another window has the focus (a tiling window manager
// resizes the game whenever a window opens beside it) shows the picture the game last drew at each
// new size, bars and all, as it does at the old one; on both roads of the picture: into the
// window's own pixels (the road without a hardware OpenGL, as on Xvfb) and from a texture through
// SDL's renderer (a driver named that SDL does not have: the game takes the name at its word, and
// SDL draws with its first renderer, OpenGL).
TEST_F(DesktopWindow, AWindowResizedWhileAnotherHasTheFocusShowsItsLastPicture) {
    if (!sys::IsOnPath("import")) GTEST_SKIP() << "ImageMagick's import is not installed (scripts/install-deps)";
    // The game's renderer is asked for through the environment the game inherits, and the test's
    // own comes back at the end.
    struct RenderDriver {
        static void Ask(const char* driver) {
            if (driver[0] != '\0') setenv("SDL_RENDER_DRIVER", driver, 1);
            else unsetenv("SDL_RENDER_DRIVER");
        }
        const bool outsideAsked = std::getenv("SDL_RENDER_DRIVER") != nullptr;
        const std::string outside = outsideAsked ? std::getenv("SDL_RENDER_DRIVER") : "";
        ~RenderDriver() {
            if (outsideAsked) setenv("SDL_RENDER_DRIVER", outside.c_str(), 1);
            else unsetenv("SDL_RENDER_DRIVER");
        }
    } renderDriver;
    const struct {
        const char* road;
        const char* driver;  // SDL_RENDER_DRIVER for the game, none when empty
        bool onSurface;
    } roads[] = {{"the window's own pixels", "", true}, {"a texture", "none-such", false}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        renderDriver.Ask(road.driver);
        MakeFolder("unfocused");
        StartGame(kPausedFirstLevel, {"--frames", "1000000", "--capture", "capture"});
        // Looked up again once the game has drawn: SDL's OpenGL renderer makes the window anew.
        const unsigned long window = WindowOnceCaptured(150) != 0 ? GameWindow() : 0;
        ASSERT_NE(window, 0u) << "the game did not reach the pause menu\n" << Output();
        const std::string id = std::to_string(window);
        e2e::Picture picture;  // as the game last drew it; the capture may be still being written
        ASSERT_TRUE(WaitUntil([&] { return e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(150), picture); }));
        const std::string log = e2e::ReadText(folder_ / "save" / "log.txt");
        EXPECT_EQ(log.find("the window is drawn without it") != std::string::npos, road.onSurface) << log;

        // The other window opens beside the game, clear of it, and takes the focus.
        Child other;
        ASSERT_TRUE(other.Start({"xev", "-geometry", "160x100+1100+20"}, {{"DISPLAY", desktop_.Display()}}));
        unsigned long otherWindow = 0;
        ASSERT_TRUE(WaitUntil([&] {
            otherWindow =
                std::strtoul(desktop_.Tool("xdotool search --name '^Event Tester$' 2>/dev/null").c_str(), nullptr, 10);
            return otherWindow != 0;
        }));
        const std::string otherId = std::to_string(otherWindow);
        desktop_.Tool("xdotool windowactivate --sync " + otherId);
        const auto focusElsewhere = [&] {
            return desktop_.Tool("xdotool getactivewindow 2>/dev/null") == otherId + "\n";
        };
        ASSERT_TRUE(WaitUntil(focusElsewhere));

        const fs::path file = folder_ / "window.bmp";
        // First the size it has; the game may take the first resize or two before it goes to the
        // background, so there are a few.
        const struct { int width, height; } sizes[] = {{640, 480}, {900, 700}, {700, 520}, {640, 480}};
        for (const auto& size : sizes) {
            const std::string geometry = std::to_string(size.width) + "x" + std::to_string(size.height);
            SCOPED_TRACE(geometry);
            desktop_.Tool("xdotool windowsize " + id + " " + std::to_string(size.width) + " " +
                          std::to_string(size.height));
            ASSERT_TRUE(WaitUntil([&] {
                return desktop_.Tool("xdotool getwindowgeometry " + id).find("Geometry: " + geometry + "\n") !=
                       std::string::npos;
            })) << "the window did not take its size";
            const int allowed = size.width * size.height / 200;
            int wrong = -1;
            WaitUntil(
                [&] {
                    fs::remove(file);
                    desktop_.Tool("import -window " + id + " BMP3:" + file.string() + " 2>/dev/null");
                    e2e::Picture shown;
                    if (!e2e::ReadCapture(file, shown)) return false;
                    wrong = WrongPixels(shown, picture, size.width, size.height);
                    return wrong <= allowed;
                },
                20s);
            EXPECT_LE(wrong, allowed) << wrong << " of " << size.width * size.height
                                      << " pixels were wrong 20 s after the window took its size";
        }
        EXPECT_TRUE(focusElsewhere()) << "the game took the focus back";
        desktop_.Tool("xdotool windowclose " + id);
        EXPECT_TRUE(EndedWithStatusZero());
    }
}

}  // namespace
