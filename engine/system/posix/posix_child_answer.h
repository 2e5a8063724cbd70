#pragma once

#include <chrono>
#include <string>

// Asking a question in a child process of this one, for questions whose asking would leave
// threads or libraries behind in the process that asked.
namespace sys {

// Forks, runs `ask` in the child and returns through `answer` the text it returned; the child ends
// at once afterwards, without this process's exit handlers. False when the child could not be
// started or gave no answer within `timeoutMs` (it is killed then).
bool AnswerInChild(std::string (*ask)(), int timeoutMs, std::string* answer);

// The wait to give poll for `left` of the time still to come, in whole milliseconds: rounded up, so
// that the wait never ends before the time is over (0.3 ms left is 1, not 0, which would give up at
// once). 0 or less when the time is over.
int PollMillisecondsLeft(std::chrono::steady_clock::duration left);

}  // namespace sys
