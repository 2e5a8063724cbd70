#pragma once

// What becomes of the game's writes into a pipe or socket whose reader has gone: a launcher that
// stopped reading the game's output, a form program that ended, an X server that closed its end.
namespace sys {

// From here on such a write fails with EPIPE, which the writer checks (or, on stderr, may ignore),
// instead of ending the whole game there with SIGPIPE before its quit has saved anything. Called
// first in main, before any thread starts. The programs the game starts get SIGPIPE back at its
// default (engine/system/posix/posix_process.h), as a program started from a shell expects.
void IgnoreClosedPipes();

}  // namespace sys
