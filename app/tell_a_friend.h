#pragma once

#include <cstdint>
#include <string>

#include "engine/core/string.h"
#include "engine/system/messages.h"

// The tell-a-friend form: the player's own and a friend's name and e-mail address, sent through
// the maker's tell-a-friend service (whose script address a small text file on the maker's web
// host names) or previewed in the browser. The form is the desktop's dialog (form_dialog.h); the
// downloads run on a worker, so the game never waits for the network.

extern int32_t tellAFriendProduct;
extern String tellAFriendSenderName, tellAFriendSenderEmail;

// The fields of the form, in its order.
struct TellAFriendFields {
    String senderName, senderEmail, friendName, friendEmail;
};

// Runs the form until Send or Cancel: 1 after Send, 2 after Cancel (or when no form could be shown,
// or the message could not be started). The sender's fields start with the values given; after a
// preview or a refused field the form comes back with the fields as the player left them. A desktop
// without a form program is told in a box and the log; a preview is waited for, and a page the
// desktop could not open for it is told (page_not_opened.h) before the form comes back.
int32_t ShowTellAFriendDialog(sys::WindowId parent, int32_t product, const String& senderName,
                              const String& senderEmail);
// The friend's name needs three characters, the e-mail three and IsValidEmail; else the box that
// says what is wrong, and false. The sender's fields are not checked.
bool ValidateFriendFields(sys::WindowId owner, const TellAFriendFields& fields);
// Starts the worker that fetches the service's address and sends (or, with preview, opens) the
// message; false when one is still at work. Only a message reports (TakeTellAFriendReport); the
// form tells how its preview went.
bool SubmitTellAFriend(const TellAFriendFields& fields, bool preview);
// The request's address: the service's script address (the text file's content, trimmed, used only
// when it is one http or https address without a query) with the form's fields. Empty when the
// address cannot be used.
String BuildTellAFriendUrl(const char* serviceAddress, const TellAFriendFields& fields, bool preview);
// How a message sent ended: sent, or not sent (the reason goes to the log).
enum class TellAFriendReport { None, Sent, NotSent };
// The report of a message whose request has ended since the last call, once; None while it runs.
// Logs how it ended and, for a failure, its reason (also given in *reason when asked for, and in
// *reasonLogged whether the log took it).
TellAFriendReport TakeTellAFriendReport(std::string* reason = nullptr, bool* reasonLogged = nullptr);
// The request as the log keeps it, after the tag "KV17 TAF": the address and every key, with the
// values of the names and e-mail addresses left out ("toname=..."): they do not go into a log.
String TellAFriendLogLine(const String& url);
// Waits for a running send to end (quitting stops it).
void StopTellAFriend();
bool IsTellAFriendRunning();
