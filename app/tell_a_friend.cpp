#include "app/tell_a_friend.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "app/page_not_opened.h"
#include "app/web_requests.h"
#include "app/web_worker.h"
#include "engine/core/log.h"
#include "engine/system/form_dialog.h"
#include "engine/system/message_box.h"
#include "engine/system/web.h"
#include "engine/ui/language_table.h"
#include "game/play/program.h"
#include "game/world/text_names.h"

int32_t tellAFriendProduct = 0;
String tellAFriendSenderName, tellAFriendSenderEmail;

namespace {

constexpr uint32_t kAddressFileSize = 1024;
constexpr int kPreviewButton = 1;

WebWorker& TellAFriendWorker() {
    static WebWorker worker;
    return worker;
}

// How the last message's request ended, set by the worker and taken by the main thread, which
// logs it with its reason when it tells the player. (The worker may log too: each line is
// appended on its own, to a path set once at start-up.)
std::atomic<TellAFriendReport> lastReport{TellAFriendReport::None};
std::mutex reasonMutex;
std::string lastReason;
// The address of the last preview that the desktop could not open, empty for none (guarded by
// reasonMutex). Apart from the message's report: the form waits for its preview and tells this
// itself, and a message's report that came meanwhile stays for the game to tell.
std::string previewNotOpened;

void Report(TellAFriendReport report, std::string reason) {
    {
        std::lock_guard<std::mutex> lock(reasonMutex);
        lastReason = std::move(reason);
    }
    lastReport.store(report, std::memory_order_release);
}

const char* Describe(sys::DownloadStatus status) {
    switch (status) {
        case sys::DownloadStatus::Ok: return "done";
        case sys::DownloadStatus::NotWebAddress: return "not a web address";
        case sys::DownloadStatus::NoConnection: return "no connection to the server";
        case sys::DownloadStatus::HttpError: return "the server refused it";
        case sys::DownloadStatus::TooLarge: return "the answer was too large";
        case sys::DownloadStatus::Cancelled: return "cancelled";
    }
    return "unknown";
}

void ShowNote(sys::WindowId owner, const char* text) {
    sys::ShowMessageBox(owner, text, "Note", sys::mb::Ok | sys::mb::IconInformation | sys::mb::SetForeground);
}

void ShowError(sys::WindowId owner, const char* text) {
    sys::ShowMessageBox(owner, text, "Error", sys::mb::Ok | sys::mb::IconHand | sys::mb::SetForeground);
}

TellAFriendFields FieldsOf(const sys::FormAnswer& answer) {
    TellAFriendFields fields;
    String* const slots[] = {&fields.senderName, &fields.senderEmail, &fields.friendName, &fields.friendEmail};
    for (size_t i = 0; i < 4 && i < answer.values.size(); ++i) *slots[i] = answer.values[i].c_str();
    return fields;
}

}  // namespace

bool ValidateFriendFields(sys::WindowId owner, const TellAFriendFields& fields) {
    if (fields.friendName.Length() < 3) {
        ShowError(owner, "Please enter a valid name.");
        return false;
    }
    if (fields.friendEmail.Length() < 3 || !IsValidEmail(fields.friendEmail.c_str())) {
        ShowError(owner, "Please enter a valid email address.");
        return false;
    }
    return true;
}

String BuildTellAFriendUrl(const char* serviceAddress, const TellAFriendFields& fields, bool preview) {
    if (serviceAddress == nullptr) return "";
    std::string address = serviceAddress;
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!address.empty() && isBlank(address.back())) address.pop_back();
    size_t start = 0;
    while (start < address.size() && isBlank(address[start])) ++start;
    address.erase(0, start);
    // The file is downloaded: it may name one page to call, nothing else.
    if (!sys::IsWebAddress(address) || address.find_first_of("?#") != std::string::npos) return "";
    String url = address.c_str();
    url += "?tellafriend=true";
    char product[16];
    std::snprintf(product, sizeof product, "%d", tellAFriendProduct);
    UrlAddParam(url, "product", product);
    UrlAddParam(url, "toname", fields.friendName.c_str());
    UrlAddParam(url, "toemail", fields.friendEmail.c_str());
    UrlAddParam(url, "fromname", fields.senderName.c_str());
    UrlAddParam(url, "fromemail", fields.senderEmail.c_str());
    if (preview) UrlAddParam(url, "preview", "true");
    return url;
}

String TellAFriendLogLine(const String& url) {
    static constexpr const char* kPersonalKeys[] = {"toname", "toemail", "fromname", "fromemail"};
    const std::string text = url.c_str();
    const size_t query = text.find('?');
    std::string line = "KV17 TAF " + text.substr(0, query);
    if (query == std::string::npos) return line.c_str();
    size_t at = query;
    while (at < text.size()) {
        const size_t end = std::min(text.find('&', at + 1), text.size());
        const std::string parameter = text.substr(at, end - at);  // with its '?' or '&'
        const size_t equals = parameter.find('=');
        const std::string key = parameter.substr(1, equals == std::string::npos ? std::string::npos : equals - 1);
        bool personal = false;
        for (const char* name : kPersonalKeys) personal = personal || key == name;
        line += personal ? parameter.substr(0, 1) + key + "=..." : parameter;
        at = end;
    }
    return line.c_str();
}

bool SubmitTellAFriend(const TellAFriendFields& fields, bool preview) {
    const String host = GetWebHostAddress();
    String addressFile = host;
    addressFile += "external/tellafriend.txt";
    // A preview opens its page for the player to see; of a preview, only a page that could not be
    // opened is kept, with its address, for the form to tell.
    auto fail = [preview](std::string reason) {
        if (!preview) Report(TellAFriendReport::NotSent, std::move(reason));
    };
    if (host.IsEmpty()) {
        // Nothing can be asked, so no worker is needed to say so; one still at work keeps its turn.
        if (TellAFriendWorker().IsRunning()) return false;
        fail("no WebHost is set in save/registry.ini");
        return true;
    }
    return TellAFriendWorker().Start([addressFile, fields, preview, fail](const std::atomic<bool>& stop) {
        char address[kAddressFileSize];
        sys::DownloadStatus fetched = sys::DownloadStatus::NoConnection;
        DownloadUrlToBuffer(addressFile.c_str(), address, sizeof address, &stop, &fetched);
        if (stop.load()) return;
        if (fetched != sys::DownloadStatus::Ok) {
            fail(std::string("the service's address could not be fetched from ") + addressFile.c_str() + ": " +
                 Describe(fetched));
            return;
        }
        const String url = BuildTellAFriendUrl(address, fields, preview);
        if (url.IsEmpty()) {
            fail(std::string(addressFile.c_str()) + " does not name one web page");
            return;
        }
        Log("%s\n", TellAFriendLogLine(url).c_str());
        if (preview) {
            // The box comes from the form, which waits for this; the form's fields ride along in
            // the address, so it is not logged.
            if (!ShellOpen(sys::kNoWindow, url.c_str(), 5, true) && !stop.load()) {
                std::lock_guard<std::mutex> lock(reasonMutex);
                previewNotOpened = url.c_str();
            }
            return;
        }
        std::string ignored;
        const sys::DownloadStatus sent =
            sys::WebService().Download(url.c_str(), sys::DownloadLimits{}, &stop, &ignored);
        if (stop.load()) return;
        if (sent == sys::DownloadStatus::Ok) Report(TellAFriendReport::Sent, "");
        else fail(std::string("the message's request to the service: ") + Describe(sent));
    });
}

TellAFriendReport TakeTellAFriendReport(std::string* reason, bool* reasonLogged) {
    const TellAFriendReport report = lastReport.exchange(TellAFriendReport::None, std::memory_order_acquire);
    if (report == TellAFriendReport::NotSent) {
        std::lock_guard<std::mutex> lock(reasonMutex);
        const bool logged = Log("Tell A Friend message not sent: %s.\n", lastReason.c_str());
        if (reason != nullptr) *reason = lastReason;
        if (reasonLogged != nullptr) *reasonLogged = logged;
    } else if (report == TellAFriendReport::Sent) {
        Log("Tell A Friend message sent.\n");
    }
    return report;
}

namespace {

// The desktop has no form program: the button would otherwise do nothing visible. Told in the box
// the game tells its failures in off the play field, and in the log.
void TellNoFormProgram(sys::WindowId parent) {
    Log("Tell A Friend form not shown: it needs the program yad, which is not on PATH (on Debian, the yad "
        "package)\n");
    sys::ShowMessageBox(parent, languageTable.GetText(Text::NoFormProgram), kAppTitle, msgStyleError);
}

// The form comes back only once its preview has ended, so that a page the desktop could not open
// is told before it, not after the player has closed the form. The wait is the preview's own
// (bounded by the download's limits and the opener's), as the form itself holds the game. False
// when a quit signal came meanwhile: the preview is stopped, and the form does not come back.
bool Preview(sys::WindowId parent, const TellAFriendFields& fields) {
    if (!SubmitTellAFriend(fields, true)) return true;
    if (!sys::WaitForTheForm([] { return TellAFriendWorker().IsRunning(); })) {
        Log("Tell A Friend preview stopped: the game is ending.\n");
        StopTellAFriend();
        return false;
    }
    TellAFriendWorker().Wait();
    std::string address;
    {
        std::lock_guard<std::mutex> lock(reasonMutex);
        address.swap(previewNotOpened);
    }
    if (!address.empty()) TellPageNotOpened(parent, Text::TellAFriendPreviewNotOpened, address.c_str());
    return true;
}

}  // namespace

int32_t ShowTellAFriendDialog(sys::WindowId parent, int32_t product, const String& senderName,
                              const String& senderEmail) {
    tellAFriendProduct = product;
    tellAFriendSenderName = senderName;
    tellAFriendSenderEmail = senderEmail;
    sys::FormRequest request;
    request.title = "Tell a friend";
    request.text = "Let your friends know about this game.";
    request.fieldLabels = {"Your name:", "Your email:", "Friend's name:", "Friend's email:"};
    request.values = {tellAFriendSenderName.c_str(), tellAFriendSenderEmail.c_str(), "", ""};
    request.okLabel = "Send";
    request.cancelLabel = "Cancel";
    request.extraButtons = {"Preview"};
    // The form has taken the stored values: from here on the fields hold what the player typed.
    tellAFriendSenderName = "";
    tellAFriendSenderEmail = "";
    for (;;) {
        sys::FormAnswer answer;
        const sys::FormShown shown = sys::ShowFormDialog(parent, request, &answer);
        if (shown == sys::FormShown::NoFormProgram) TellNoFormProgram(parent);
        if (shown != sys::FormShown::Shown || answer.button == sys::FormAnswer::kCancel) return 2;
        const TellAFriendFields fields = FieldsOf(answer);
        // The form stays, after a preview or a field to mend, as the player left it.
        request.values = answer.values;
        if (!ValidateFriendFields(parent, fields)) continue;
        if (answer.button == kPreviewButton) {
            ShowNote(parent,
                     "You will now be forwarded to an online webpage where you can preview the Tell A Friend "
                     "message.");
            if (!Preview(parent, fields)) return 2;
            continue;
        }
        // A request still under way gives way to the message itself, which would not start beside it.
        if (IsTellAFriendRunning()) StopTellAFriend();
        if (!SubmitTellAFriend(fields, false)) {
            ShowNote(parent, "Your Tell A Friend message could not be sent.");
            return 2;
        }
        // Nothing is promised before the request has ended: the game reports it then.
        return 1;
    }
}

void StopTellAFriend() { TellAFriendWorker().Stop(); }
bool IsTellAFriendRunning() { return TellAFriendWorker().IsRunning(); }
