#include <cstdio>
#include <deque>

#include "engine/core/text_encoding.h"
#include "engine/system/form_dialog.h"
#include "engine/system/posix/posix_process.h"
#include "engine/system/sdl/sdl_window.h"

namespace sys {

namespace {

// Separates the fields in zenity's answer: a character nobody types into a form.
constexpr char kSeparator = '\x1f';

std::deque<FormAnswer>& QueuedAnswers() {
    static std::deque<FormAnswer> answers;
    return answers;
}

void FitValues(const FormRequest& request, FormAnswer* answer) { answer->values.resize(request.fieldLabels.size()); }

}  // namespace

std::vector<std::string> BuildFormDialogCommand(const FormRequest& request) {
    std::vector<std::string> argv = {"zenity",
                                     "--forms",
                                     "--title=" + Windows1252ToUtf8(request.title),
                                     "--text=" + Windows1252ToUtf8(request.text),
                                     "--separator=" + std::string(1, kSeparator),
                                     "--ok-label=" + Windows1252ToUtf8(request.okLabel),
                                     "--cancel-label=" + Windows1252ToUtf8(request.cancelLabel)};
    for (const std::string& label : request.fieldLabels) argv.push_back("--add-entry=" + Windows1252ToUtf8(label));
    for (const std::string& button : request.extraButtons)
        argv.push_back("--extra-button=" + Windows1252ToUtf8(button));
    return argv;
}

FormAnswer ReadFormDialogOutput(const FormRequest& request, const std::string& output, int exitStatus) {
    FormAnswer answer;
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (exitStatus == 0) {
        answer.button = FormAnswer::kOk;
        size_t start = 0;
        for (;;) {
            const size_t end = text.find(kSeparator, start);
            answer.values.push_back(Utf8ToWindows1252(text.substr(start, end - start)));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    } else {
        // zenity leaves with 1 for Cancel and for an extra button, whose label it prints.
        for (size_t i = 0; i < request.extraButtons.size(); ++i) {
            if (!text.empty() && Windows1252ToUtf8(request.extraButtons[i]) == text)
                answer.button = static_cast<int>(i) + 1;
        }
    }
    FitValues(request, &answer);
    return answer;
}

bool ShowFormDialog(WindowId /*owner*/, const FormRequest& request, FormAnswer* answer) {
    if (answer == nullptr) return false;
    std::fprintf(stderr, "[form] %s\n", Windows1252ToUtf8(request.title).c_str());
    if (!QueuedAnswers().empty()) {
        *answer = QueuedAnswers().front();
        QueuedAnswers().pop_front();
        FitValues(request, answer);
        std::fprintf(stderr, "[form] answer: button %d (script)\n", answer->button);
        return true;
    }
    *answer = FormAnswer{};
    FitValues(request, answer);
    if (sdl::IsHeadlessRun() || !IsOnPath("zenity")) {
        std::fprintf(stderr, "[form] answer: cancel (no dialog)\n");
        return false;
    }
    std::string output;
    int exitStatus = -1;
    if (!RunAndRead(BuildFormDialogCommand(request), &output, &exitStatus)) return false;
    *answer = ReadFormDialogOutput(request, output, exitStatus);
    return true;
}

void QueueFormAnswer(const FormAnswer& answer) { QueuedAnswers().push_back(answer); }
void ClearFormAnswers() { QueuedAnswers().clear(); }

}  // namespace sys
