#pragma once

#include <cstdint>

#include "engine/system/messages.h"
#include "engine/system/service.h"

// Modal message boxes with synchronous answers. In a headless run nobody can click, so a box takes
// the next answer the script queued (script.h), else its default button; its text goes to stderr
// either way so that a run's boxes can be read afterwards.
namespace sys {

// Style bits.
namespace mb {
constexpr uint32_t Ok = 0x0;
constexpr uint32_t OkCancel = 0x1;
constexpr uint32_t YesNoCancel = 0x3;  // for a question that must also let the player change their mind
constexpr uint32_t YesNo = 0x4;
constexpr uint32_t IconHand = 0x10;         // error
constexpr uint32_t IconQuestion = 0x20;     // a question (shown with the information icon)
constexpr uint32_t IconExclamation = 0x30;  // warning
constexpr uint32_t IconInformation = 0x40;
constexpr uint32_t DefaultButton2 = 0x100;
constexpr uint32_t SetForeground = 0x10000;
constexpr uint32_t TopMost = 0x40000;
constexpr uint32_t ButtonMask = 0xF;
constexpr uint32_t IconMask = 0xF0;
constexpr uint32_t DefaultMask = 0xF00;
}  // namespace mb

// Answers.
enum class Answer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The answer of the default button of a style (the first button, or the second with DefaultButton2).
Answer DefaultAnswer(uint32_t style);
// The answer of Escape, and of a box closed without a button: its last button (Cancel where the box
// has one, else No, else OK). A question whose No throws work away offers Cancel, so that a player
// who only wanted the box gone loses nothing.
Answer EscapeAnswer(uint32_t style);

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Texts are Windows-1252, as everywhere in the game.
    virtual Answer Show(WindowId owner, const char* text, const char* caption, uint32_t style) = 0;

    static MessageBoxes& Real();
};

inline Answer ShowMessageBox(WindowId owner, const char* text, const char* caption, uint32_t style) {
    return Service<MessageBoxes>::Get().Show(owner, text, caption, style);
}

}  // namespace sys
