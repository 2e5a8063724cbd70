#pragma once

// The scripts that take the real game from its title menu to the first level of the Demo package
// on the default device, shared by the benchmarks that run the game as a child process.
#include <string>

namespace bench_support {

// Title menu to the first level: the GAMES screen, its first-visit question answered No, Start,
// the intro ended, the level's two questions answered No.
inline constexpr const char* kToTheLevel =
    "at 6\nkey 40\nwait 2\nkey 193\n"
    "at 40\ntap 398 251\nat 60\ntap 515 332\n"
    "at 130\nkey 193\nat 215\ntap 386 258\nat 235\ntap 405 266\n";

// Then the back key: the pause menu.
inline const std::string kToThePause = std::string(kToTheLevel) + "at 255\nkey 196\n";

// Then the cheat console (Ctrl+Shift+F12) takes "auto", which keeps the ball in play without the
// paddle, and the action key makes the first ball at frame 320. The level lasts well beyond frame
// 1100.
inline const std::string kIntoPlay =
    std::string(kToTheLevel) +
    "at 255\nkeydown 17\nkeydown 16\nwait 1\nkey 123\nwait 2\nkeyup 16\nkeyup 17\nwait 1\n"
    "key 65\nwait 2\nkey 85\nwait 2\nkey 84\nwait 2\nkey 79\nwait 2\nkey 13\nwait 2\n"
    "keydown 17\nkeydown 16\nwait 1\nkey 123\nwait 2\nkeyup 16\nkeyup 17\nwait 1\n"
    "at 320\nkey 193\n";

}  // namespace bench_support
