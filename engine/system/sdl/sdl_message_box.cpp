#include "engine/system/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "engine/core/text_encoding.h"
#include "engine/system/scripted_run.h"
#include "engine/system/sdl/sdl_box_locale.h"
#include "engine/system/sdl/sdl_box_text.h"
#include "engine/system/sdl/sdl_box_watch.h"
#include "engine/system/sdl/sdl_window.h"

namespace sys {
namespace {

struct ButtonSet {
    Answer answers[3];
    int count;
};

ButtonSet ButtonsOf(uint32_t style) {
    switch (style & mb::ButtonMask) {
        case mb::OkCancel: return {{Answer::Ok, Answer::Cancel}, 2};
        case mb::YesNoCancel: return {{Answer::Yes, Answer::No, Answer::Cancel}, 3};
        case mb::YesNo: return {{Answer::Yes, Answer::No}, 2};
        default: return {{Answer::Ok}, 1};  // OK, and any style the game does not use
    }
}

const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Ok: return "OK";
        case Answer::Cancel: return "Cancel";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
    }
    return "?";
}

bool Offers(const ButtonSet& buttons, Answer answer) {
    for (int i = 0; i < buttons.count; ++i) {
        if (buttons.answers[i] == answer) return true;
    }
    return false;
}

enum class BoxOutcome {
    Answered,
    NotShown,  // no display, or no memory for it
    Ended,     // by a quit signal while it was up: the game is ending
};

// The SDL box.
BoxOutcome ShowSdlBox(WindowId owner, const char* text, const char* caption, uint32_t style, Answer& out) {
    const ButtonSet buttons = ButtonsOf(style);
    const Answer preferred = DefaultAnswer(style);
    const Answer onEscape = EscapeAnswer(style);
    std::vector<SDL_MessageBoxButtonData> data;
    for (int i = 0; i < buttons.count; ++i) {
        SDL_MessageBoxButtonData button{};
        if (buttons.answers[i] == preferred) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (buttons.answers[i] == onEscape) button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        button.buttonid = static_cast<int>(buttons.answers[i]);
        button.text = AnswerName(buttons.answers[i]);
        data.push_back(button);
    }
    Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    switch (style & mb::IconMask) {
        case mb::IconHand: flags |= SDL_MESSAGEBOX_ERROR; break;
        case mb::IconExclamation: flags |= SDL_MESSAGEBOX_WARNING; break;
        default: flags |= SDL_MESSAGEBOX_INFORMATION; break;
    }
    const BoxLocale locale;
    if (!locale.DrawsUtf8())
        std::fprintf(stderr,
                     "[message box] no UTF-8 locale could be had: the box shows ? for each character outside ASCII\n");
    const std::string utf8Text = BoxText(locale.Drawable(text));
    const std::string utf8Caption = Windows1252ToUtf8(caption);
    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = owner != kNoWindow && owner == sdl::MainWindow() ? sdl::MainSdlWindow() : nullptr;
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    sdl::BoxWatch watch(sdl::MainSdlWindow());
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    if (watch.Stop() && !shown) {
        // As a box closed without a button: nobody is there to answer, and a box's default may
        // start more that waits for a player (Yes to save a level opens the save dialog).
        out = onEscape;
        return BoxOutcome::Ended;
    }
    if (!shown) return BoxOutcome::NotShown;
    // Closed without a button: the button Escape would have pressed.
    out = pressed < 0 ? onEscape : static_cast<Answer>(pressed);
    return BoxOutcome::Answered;
}

// The C++ library's containers throw when memory runs out, and the game has no exceptions: a box
// that cannot be built is one that could not be shown.
BoxOutcome AskTheDesktop(WindowId owner, const char* text, const char* caption, uint32_t style, Answer& out) {
    try {
        return ShowSdlBox(owner, text, caption, style, out);
    } catch (const std::bad_alloc&) {
        SDL_OutOfMemory();
        return BoxOutcome::NotShown;
    }
}

// The box's text on stderr, in UTF-8; as the game holds it when there is no memory to convert it.
void PrintBox(const char* caption, const char* text) {
    try {
        const std::string utf8Caption = Windows1252ToUtf8(caption);
        const std::string utf8Text = Windows1252ToUtf8(text);
        std::fprintf(stderr, "[message box] %s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "[message box] %s: %s\n", caption, text);
    }
}

class SdlMessageBoxes : public MessageBoxes {
public:
    Answer Show(WindowId owner, const char* text, const char* caption, uint32_t style) override {
        if (text == nullptr) text = "";
        if (caption == nullptr) caption = "";
        PrintBox(caption, text);

        const WindowId box = sdl::OpenOwnedWindow();
        const ButtonSet buttons = ButtonsOf(style);
        Answer answer = DefaultAnswer(style);
        const char* how = "default button";
        Answer scripted;
        if (TheScriptedRun().TakeAnswer(scripted)) {
            if (Offers(buttons, scripted)) {
                answer = scripted;
                how = "script";
            } else {
                std::fprintf(stderr, "[message box] the script answered %s, which this box does not offer\n",
                             AnswerName(scripted));
            }
        } else if (!sdl::IsHeadlessRun()) {
            switch (AskTheDesktop(owner, text, caption, style, answer)) {
                case BoxOutcome::Answered: how = "player"; break;
                case BoxOutcome::Ended: how = "ended by a quit signal"; break;
                case BoxOutcome::NotShown:
                    std::fprintf(stderr, "[message box] could not be shown: %s\n", SDL_GetError());
                    break;
            }
        }
        sdl::CloseOwnedWindow(box);
        std::fprintf(stderr, "[message box] answer: %s (%s)\n", AnswerName(answer), how);
        return answer;
    }
};

}  // namespace

Answer DefaultAnswer(uint32_t style) {
    const ButtonSet buttons = ButtonsOf(style);
    const int index = (style & mb::DefaultMask) == mb::DefaultButton2 ? 1 : 0;
    return index < buttons.count ? buttons.answers[index] : buttons.answers[0];
}

Answer EscapeAnswer(uint32_t style) {
    const ButtonSet buttons = ButtonsOf(style);
    return buttons.answers[buttons.count - 1];
}

MessageBoxes& MessageBoxes::Real() {
    static SdlMessageBoxes boxes;
    return boxes;
}

}  // namespace sys
