// A question asked in a child process: its answer comes back whole, a long one too, and a child
// that dies without answering gives no answer rather than a part of one. A child that hangs, before
// its answer or within it, is killed and reaped when the time is up, and signals that interrupt the
// wait neither cut it short nor make it start again. The wait given to poll is rounded up, so that
// the code never gives up before its time.
#include "engine/system/posix/posix_child_answer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace {

std::string Short() { return "llvmpipe (LLVM 15.0.6, 256 bits)"; }
std::string Long() { return std::string(100000, 'x') + "end"; }
std::string Dies() { _exit(3); }

TEST(ChildAnswerTest, TheChildsAnswerComesBackOrNone) {
    std::string answer = "before";
    ASSERT_TRUE(sys::AnswerInChild(Short, 10000, &answer));
    EXPECT_EQ(answer, Short());
    ASSERT_TRUE(sys::AnswerInChild(Long, 10000, &answer));
    EXPECT_EQ(answer, Long());
    answer = "kept";
    EXPECT_FALSE(sys::AnswerInChild(Dies, 10000, &answer));
    EXPECT_EQ(answer, "kept");
}

// poll waits in whole milliseconds: the time left rounded down would end the wait up to a
// millisecond early, and with less than one millisecond left give up at once.
TEST(ChildAnswerTest, TheWaitLeftIsRoundedUpToWholeMilliseconds) {
    using std::chrono::microseconds;
    const struct {
        microseconds left;
        int milliseconds;
    } cases[] = {
        {microseconds(300), 1},      {microseconds(1), 1}, {microseconds(1000), 1}, {microseconds(1001), 2},
        {microseconds(199999), 200}, {microseconds(0), 0}, {microseconds(-300), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::PollMillisecondsLeft(c.left), c.milliseconds) << c.left.count() << " microseconds left";
}

// The limit the tests give the child; a hanging child is held by the code's wait alone.
constexpr int kLimitMs = 200;
// Room for a loaded machine past the limit: the kill and the reap take a few milliseconds.
constexpr auto kGenerousLate = std::chrono::seconds(10);

// The children below tell the test through this pipe who they are (their pid, once they have
// reached the point where they hang), so that it can see them reaped.
int reportFd = -1;

void Report() {
    const pid_t self = getpid();
    if (write(reportFd, &self, sizeof self) != static_cast<ssize_t>(sizeof self)) _exit(4);
}

// Hangs as a driver would. Should the code not kill it, its own alarm ends it after half a minute,
// so that a broken wait fails the test by its time rather than hanging the suite.
[[noreturn]] void Hang() {
    signal(SIGALRM, SIG_DFL);
    alarm(30);
    for (;;) pause();
}

std::string NeverAnswers() {
    Report();
    Hang();
}

// The write-only pipes open in this process: before the question, so that the child can tell the
// one its answer goes into, the only one it has besides them.
constexpr int kFdsLooked = 1024;
bool wasOpenForWriting[kFdsLooked];

bool IsWriteOnlyPipe(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY;
}

void NoteWriteOnlyPipes() {
    for (int fd = 0; fd < kFdsLooked; ++fd) wasOpenForWriting[fd] = IsWriteOnlyPipe(fd);
}

int AnswerPipe() {
    for (int fd = 0; fd < kFdsLooked; ++fd)
        if (!wasOpenForWriting[fd] && IsWriteOnlyPipe(fd)) return fd;
    return -1;
}

std::string AnswersPartly() {
    const int fd = AnswerPipe();
    if (fd < 0 || write(fd, "llvm", 4) != 4) _exit(5);  // no report: the test sees it failed
    Report();
    Hang();
}

using Ask = std::string (*)();

struct Asked {
    bool answered;
    std::string answer;
    std::chrono::steady_clock::duration took;
    pid_t child;  // as the child reported it; 0 when it did not
};

Asked AskWithReport(Ask ask) {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    reportFd = fds[1];
    Asked asked{false, "kept", {}, 0};
    NoteWriteOnlyPipes();
    const auto start = std::chrono::steady_clock::now();
    asked.answered = sys::AnswerInChild(ask, kLimitMs, &asked.answer);
    asked.took = std::chrono::steady_clock::now() - start;
    close(fds[1]);
    reportFd = -1;
    ssize_t got;
    while ((got = read(fds[0], &asked.child, sizeof asked.child)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof asked.child)) asked.child = 0;
    close(fds[0]);
    return asked;
}

// Reaped: no longer a child of this process, neither running nor a zombie.
bool Reaped(pid_t child) { return waitpid(child, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(ChildAnswerTest, AChildThatHangsIsKilledAndReapedWhenTheTimeIsUp) {
    const struct {
        const char* what;
        Ask ask;
    } cases[] = {
        {"never answers", NeverAnswers},
        {"answers partly, then hangs", AnswersPartly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Asked asked = AskWithReport(c.ask);
        EXPECT_FALSE(asked.answered);
        EXPECT_EQ(asked.answer, "kept") << "no part of an answer is given";
        EXPECT_GE(asked.took, std::chrono::milliseconds(kLimitMs));
        EXPECT_LT(asked.took, std::chrono::milliseconds(kLimitMs) + kGenerousLate);
        ASSERT_GT(asked.child, 0) << "the child did not reach its hang";
        EXPECT_TRUE(Reaped(asked.child));
    }
}

// Every millisecond a signal whose handler does not restart what it interrupts; each one also tells
// the child, through a pipe, that another came.
int ticksIn = -1, ticksOut = -1;

void OnSignal(int) {
    const char tick = 1;
    [[maybe_unused]] const ssize_t wrote = write(ticksIn, &tick, 1);
}

// Answers once twenty signals have reached this process's parent after it started, so during the
// parent's wait: the ticks that came before are drained first.
std::string AnswersAfterSignals() {
    char ticks[20];
    fcntl(ticksOut, F_SETFL, O_NONBLOCK);
    while (read(ticksOut, ticks, sizeof ticks) > 0) {
    }
    fcntl(ticksOut, F_SETFL, 0);
    size_t got = 0;
    while (got < sizeof ticks) {
        const ssize_t n = read(ticksOut, ticks + got, sizeof ticks - got);
        if (n <= 0) _exit(6);
        got += static_cast<size_t>(n);
    }
    return Short();
}

TEST(ChildAnswerTest, SignalsDuringTheWaitNeitherCutItShortNorStartItAgain) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    ticksOut = fds[0];
    ticksIn = fds[1];
    fcntl(ticksIn, F_SETFL, O_NONBLOCK);  // a full pipe drops a tick rather than block the handler
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the wait sees EINTR
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    const itimerval every{{0, 1000}, {0, 1000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);

    std::string answer;
    const bool answered = sys::AnswerInChild(AnswersAfterSignals, 10000, &answer);
    const Asked hung = AskWithReport(NeverAnswers);

    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    close(ticksOut);
    close(ticksIn);
    ticksOut = ticksIn = -1;

    EXPECT_TRUE(answered) << "a signal was taken for the end of the wait";
    EXPECT_EQ(answer, Short());
    EXPECT_FALSE(hung.answered);
    EXPECT_GE(hung.took, std::chrono::milliseconds(kLimitMs)) << "the signals cut the wait short";
    EXPECT_LT(hung.took, std::chrono::milliseconds(kLimitMs) + kGenerousLate) << "each signal started the wait again";
    ASSERT_GT(hung.child, 0);
    EXPECT_TRUE(Reaped(hung.child));
}

}  // namespace
