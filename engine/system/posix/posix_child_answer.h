#pragma once

#include <string>

// Asking a question in a child process of this one, for questions whose asking would leave
// threads or libraries behind in the process that asked.
namespace sys {

// Forks, runs `ask` in the child and returns through `answer` the text it returned; the child ends
// at once afterwards, without this process's exit handlers. False when the child could not be
// started or gave no answer within `timeoutMs` (it is killed then).
bool AnswerInChild(std::string (*ask)(), int timeoutMs, std::string* answer);

}  // namespace sys
