#include "engine/system/form_dialog.h"

#include <poll.h>

#include <cstdio>
#include <deque>

#include "engine/core/text_encoding.h"
#include "engine/system/posix/posix_process.h"
#include "engine/system/sdl/sdl_window.h"

namespace sys {

namespace {

// yad writes each field shell-quoted ('text', a quote inside as '\''), each one followed by the
// separator; the quotes let a field hold the separator or a line break and still be read whole.
constexpr char kSeparator = '\x1f';
// What yad splits a button's label at (label, icon, tooltip): a character no label holds, in place
// of its '!', which one may.
constexpr char kItemSeparator = '\x1e';
// yad ends with the id of the button pressed, and writes the fields only for an even one.
constexpr int kOkExit = 0;
constexpr int kCancelExit = 1;
int ExtraButtonExit(size_t index) { return 2 * (static_cast<int>(index) + 1); }

std::deque<FormAnswer>& QueuedAnswers() {
    static std::deque<FormAnswer> answers;
    return answers;
}

std::vector<FormRequest>& AnsweredRequests() {
    static std::vector<FormRequest> requests;
    return requests;
}

void FitValues(const FormRequest& request, FormAnswer* answer) { answer->values.resize(request.fieldLabels.size()); }

// A label that yad shows as it stands: a single underscore would mark the next letter as the key
// of a shortcut and vanish.
std::string LabelText(const std::string& text) {
    std::string shown;
    for (const char c : Windows1252ToUtf8(text)) {
        if (c == '_') shown += '_';
        shown += c;
    }
    return shown;
}

// A field's starting value as yad takes it: one that reads "@disabled@" (in any case) would grey
// the field out instead, so that field starts empty.
std::string StartingValue(const std::string& value) {
    static constexpr char kDisabled[] = "@disabled@";
    bool disables = value.size() == sizeof kDisabled - 1;
    for (size_t i = 0; disables && i < value.size(); ++i) {
        const char c = value[i];
        disables = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == kDisabled[i];
    }
    return disables ? std::string() : Windows1252ToUtf8(value);
}

// Reads yad's quoted fields; false for anything yad would not have written.
bool ReadQuotedFields(std::string text, std::vector<std::string>* fields) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::string field;
    bool quoted = false;
    bool open = false;  // a field has begun that no separator has ended yet
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\'') quoted = false;
            else field += c;
        } else if (c == '\'') {
            quoted = open = true;
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\'') {
            field += '\'';
            open = true;
            ++i;
        } else if (c == kSeparator) {
            fields->push_back(Utf8ToWindows1252(field));
            field.clear();
            open = false;
        } else {
            return false;
        }
    }
    return !open;
}

}  // namespace

std::vector<std::string> BuildFormDialogCommand(const FormRequest& request) {
    // Centred, with room around the fields and buttons as a dialog has; the texts as they stand.
    std::vector<std::string> argv = {"yad",
                                     "--form",
                                     "--center",
                                     "--borders=12",
                                     "--no-markup",
                                     "--title=" + Windows1252ToUtf8(request.title),
                                     "--text=" + Windows1252ToUtf8(request.text),
                                     "--separator=" + std::string(1, kSeparator),
                                     "--item-separator=" + std::string(1, kItemSeparator),
                                     "--quoted-output"};
    // yad takes what follows a field's last colon for its type: a colon of ours and a blank, which
    // names no type, keep every colon of the label and give a plain entry.
    for (const std::string& label : request.fieldLabels) argv.push_back("--field=" + LabelText(label) + ": ");
    // The buttons in the order the player sees them: the extra ones, OK, Cancel.
    for (size_t i = 0; i < request.extraButtons.size(); ++i)
        argv.push_back("--button=" + LabelText(request.extraButtons[i]) + ":" + std::to_string(ExtraButtonExit(i)));
    argv.push_back("--button=" + LabelText(request.okLabel) + ":" + std::to_string(kOkExit));
    argv.push_back("--button=" + LabelText(request.cancelLabel) + ":" + std::to_string(kCancelExit));
    // Every field is given its value, an empty one too: with none yad would read them from the
    // standard input. After "--" none of them, whatever it holds, can be taken for an option.
    argv.push_back("--");
    for (size_t i = 0; i < request.fieldLabels.size(); ++i)
        argv.push_back(i < request.values.size() ? StartingValue(request.values[i]) : std::string());
    return argv;
}

FormAnswer ReadFormDialogOutput(const FormRequest& request, const std::string& output, int exitStatus) {
    FormAnswer answer;
    // Cancel, Escape (252), the window's close and anything unforeseen leave the answer at Cancel.
    int button = exitStatus == kOkExit ? FormAnswer::kOk : FormAnswer::kCancel;
    for (size_t i = 0; i < request.extraButtons.size(); ++i) {
        if (exitStatus == ExtraButtonExit(i)) button = static_cast<int>(i) + 1;
    }
    if (button != FormAnswer::kCancel) {
        std::vector<std::string> values;
        if (ReadQuotedFields(output, &values) && values.size() == request.fieldLabels.size()) {
            answer.button = button;
            answer.values = std::move(values);
        } else {
            std::fprintf(stderr, "[form] the dialog's answer could not be read: cancel\n");
        }
    }
    FitValues(request, &answer);
    return answer;
}

FormShown ShowFormDialog(WindowId /*owner*/, const FormRequest& request, FormAnswer* answer) {
    if (answer == nullptr) return FormShown::NotShown;
    std::fprintf(stderr, "[form] %s\n", Windows1252ToUtf8(request.title).c_str());
    if (!QueuedAnswers().empty()) {
        *answer = QueuedAnswers().front();
        QueuedAnswers().pop_front();
        AnsweredRequests().push_back(request);
        FitValues(request, answer);
        std::fprintf(stderr, "[form] answer: button %d (script)\n", answer->button);
        return FormShown::Shown;
    }
    *answer = FormAnswer{};
    FitValues(request, answer);
    if (!IsOnPath("yad")) {
        std::fprintf(stderr, "[form] answer: cancel (no form program: yad is not on PATH)\n");
        return FormShown::NoFormProgram;
    }
    if (sdl::IsHeadlessRun()) {
        std::fprintf(stderr, "[form] answer: cancel (headless)\n");
        return FormShown::NotShown;
    }
    std::string output;
    int exitStatus = -1;
    // The form is the game's own, as a box is (see the file dialog).
    const WindowId box = sdl::OpenOwnedWindow();
    sdl::DialogWatch watch;
    const bool ran = RunAndRead(BuildFormDialogCommand(request), &output, &exitStatus);
    const bool ended = watch.Stop();
    sdl::CloseOwnedWindow(box);
    if (ended) {
        std::fprintf(stderr, "[form] answer: cancel (ended by a quit signal)\n");
        return FormShown::NotShown;
    }
    if (!ran) {
        std::fprintf(stderr, "[form] answer: cancel (yad could not be started)\n");
        return FormShown::NotShown;
    }
    *answer = ReadFormDialogOutput(request, output, exitStatus);
    return FormShown::Shown;
}

bool WaitForTheForm(const std::function<bool()>& working) {
    // Without the watch the window manager, pinging a window that reads nothing meanwhile, would
    // call the game hung, and a SIGTERM would wait for the job.
    sdl::DialogWatch watch;
    constexpr int kLookMs = 10;
    while (working()) {
        if (watch.QuitNoted()) return false;
        poll(nullptr, 0, kLookMs);
    }
    return true;
}

void QueueFormAnswer(const FormAnswer& answer) { QueuedAnswers().push_back(answer); }
const std::vector<FormRequest>& AnsweredFormRequests() { return AnsweredRequests(); }
void ClearFormAnswers() {
    QueuedAnswers().clear();
    AnsweredRequests().clear();
}

}  // namespace sys
