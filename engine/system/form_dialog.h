#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/system/messages.h"

// A small form of text fields with OK, Cancel and extra buttons, shown by the desktop's dialog
// program yad, started without a shell. yad fills the fields in and gives them back for every
// button but Cancel; zenity's form can do neither, so a desktop with zenity alone has no form
// program. Scripted runs and tests queue the answers (the script's "form" command); without one, a
// desktop without yad has no form program, and a headless run otherwise cancels, so that a scripted
// run meets the same lack as the desktop whose PATH it has. Texts are Windows-1252 as in the game.
namespace sys {

struct FormRequest {
    std::string title;
    std::string text;                      // the line above the fields
    std::vector<std::string> fieldLabels;  // one entry field each
    std::vector<std::string> values;       // what the fields start with; missing ones start empty
    std::string okLabel = "OK";
    std::string cancelLabel = "Cancel";
    std::vector<std::string> extraButtons;
};

struct FormAnswer {
    static constexpr int kCancel = -1;
    static constexpr int kOk = 0;
    int button = kCancel;             // kOk, kCancel, or 1 + the index of an extra button
    std::vector<std::string> values;  // one per field, Windows-1252; missing ones read as empty
};

// How the form went. Shown: the answer holds the button pressed. NoFormProgram: yad is not on PATH,
// so nothing was shown; the player saw nothing happen, so the caller says what is missing.
// NotShown: a headless run without a queued answer, or yad could not be started. The answer says
// Cancel for all but Shown.
enum class FormShown { Shown, NoFormProgram, NotShown };
FormShown ShowFormDialog(WindowId owner, const FormRequest& request, FormAnswer* answer);

// Waits on the game's thread while `working` holds (it is asked every few milliseconds), for a job
// that the form must see end before it comes back (its preview); the desktop is answered meanwhile
// as under the form. False when a quit signal came first: the game is ending, and the caller stops
// the job.
bool WaitForTheForm(const std::function<bool()>& working);

void QueueFormAnswer(const FormAnswer& answer);
// The requests that queued answers answered, in order (for tests); cleared with the answers.
const std::vector<FormRequest>& AnsweredFormRequests();
void ClearFormAnswers();

// The argument vector that starts yad for a request, and the answer read from its output and exit
// status (for tests): Cancel, or a button whose output does not hold one value per field, answers
// Cancel.
std::vector<std::string> BuildFormDialogCommand(const FormRequest& request);
FormAnswer ReadFormDialogOutput(const FormRequest& request, const std::string& output, int exitStatus);

}  // namespace sys
