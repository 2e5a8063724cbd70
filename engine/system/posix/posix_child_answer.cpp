/*
 * Asks a question in a forked child and carries its text back through a pipe under a deadline. The
 * parent polls and reads until the closing line feed arrives, the pipe ends or the time is over,
 * then reaps the child in every case, so that no zombie stays behind.
 */
#include "engine/system/posix/posix_child_answer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace sys {

int PollMillisecondsLeft(std::chrono::steady_clock::duration left) {
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

bool AnswerInChild(std::string (*ask)(), int timeoutMs, std::string* answer) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        // The answer ends with a line feed, so that the parent knows it is whole.
        const std::string text = ask() + '\n';
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t wrote = write(fds[1], text.data() + sent, text.size() - sent);
            if (wrote <= 0) _exit(1);
            sent += static_cast<size_t>(wrote);
        }
        // Not exit(): the child holds a copy of the parent's unflushed stdio buffers, which would
        // then be written twice.
        _exit(0);
    }
    // The parent gives up its own write end, or a child that died without an answer would never
    // show as end of file and the wait would run to the deadline.
    close(fds[1]);
    std::string received;
    bool whole = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!whole) {
        const int left = PollMillisecondsLeft(end - std::chrono::steady_clock::now());
        if (left <= 0) break;
        // A signal that interrupts the wait is no answer: the wait goes on for the time left.
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = poll(&wait, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        received.append(buffer, static_cast<size_t>(got));
        whole = !received.empty() && received.back() == '\n';
    }
    close(fds[0]);
    // Killed before the wait below, which would otherwise last as long as the child's question
    // does.
    if (!whole) kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!whole) return false;
    received.pop_back();
    *answer = received;
    return true;
}

}  // namespace sys
