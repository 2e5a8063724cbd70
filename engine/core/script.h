#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/message_box.h"

// Scripts of scripted runs: input fed to the window at given frames, the frames to capture and the
// answers of message boxes. One command per line; '#' starts a comment (but a text line types the
// rest of its line, '#' included). Frames count presented frames from 0; a command "at" frame N
// reaches the message queue after frame N - 1 was presented, so frame N already sees it (the
// frame-0 commands arrive when the main window is created). A game in the background presents
// nothing; in a headless or fixed-step run each of its idle waits for input counts as a frame
// instead, so that the script goes on and can bring it back. Commands:
//
//   at N              later commands happen at frame N (frames only move forward)
//   wait N            later commands happen N frames later
//   keydown CODE      a desktop key goes down, CODE a key code as keys.h names them (37 is the
//                     left arrow as the player presses it; the device turns it)
//   keyup CODE
//   key CODE          down now, up one frame later
//   text WORDS...     typed characters (the rest of the line, Windows-1252)
//   move X Y          the pointer moves to the logical point (X, Y) of the picture
//   press X Y [B]     button B (1 left = stylus, 2 middle, 3 right; default 1) goes down at (X, Y)
//   release X Y [B]
//   tap X Y           press now, release one frame later
//   wheel N           N wheel notches (negative: towards the player)
//   capture           write the picture of this frame to the capture folder as frame-NNNNNN.bmp
//                     (N the frame number, six digits)
//   answer A          the next message box answers A: ok, cancel, yes or no (answers queue up;
//                     a box that does not offer A takes its default button)
//   form B VALUES     the next form dialog answers with button B (ok, cancel, or 1..9 for its
//                     extra buttons) and the fields' values, separated by '|' (the rest of the
//                     line, '#' included)
//   choose PATH       the next file dialog answers with PATH (the rest of the line); "choose"
//                     alone cancels it (answers queue up)
//   close             the window's close button
//   restore           the player brings the iconified window back (from the task bar)
//   focus on|off      the window gains or loses the focus
//   savefolder readonly|full|writable
//                     from now on the save folder refuses (or takes again) every write, as a
//                     folder without write permission does (also for a run as root), or as a
//                     full disk does (full: no new file content and no new name fit)
namespace sys {

enum class ScriptAction {
    KeyDown,
    KeyUp,
    Text,
    Move,
    Press,
    Release,
    Wheel,
    Capture,
    Answer,
    Close,
    Restore,
    FocusOn,
    FocusOff,
    SaveFolderReadOnly,
    SaveFolderFull,
    SaveFolderWritable,
    ChooseFile,
    Form
};

struct ScriptEvent {
    int64_t frame = 0;
    ScriptAction action = ScriptAction::KeyDown;
    int key = 0;       // KeyDown, KeyUp
    int x = 0, y = 0;  // Move, Press, Release (logical picture)
    int button = 1;    // Press, Release
    int amount = 0;    // Wheel notches; Form: the button (0 ok, -1 cancel, 1.. extra)
    std::string text;  // Text; ChooseFile: the path; Form: the values, '|' between them
    Answer answer = Answer::Ok;
};

struct Script {
    std::vector<ScriptEvent> events;  // in frame order, each frame's in line order
};

// Parses a script; false with "line N: reason" in `error`.
bool ParseScript(const std::string& source, Script& out, std::string& error);

}  // namespace sys
