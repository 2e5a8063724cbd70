// Request addresses, the e-mail and name rules of the tell-a-friend form, its address from a
// downloaded file, its sending and previewing on a worker, and what may be opened in the browser.
#include "app/web_requests.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tell_a_friend.h"
#include "engine/core/log.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/fake/fake_web.h"
#include "engine/system/form_dialog.h"
#include "engine/system/memory_registry.h"
#include "engine/system/paths.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/zip_builder.h"

namespace {

// Works byte by byte: 0xE9 becomes %E9 whatever the text's encoding. Flag 1 changes the blank from
// %20 to a plus sign. The result is 1 when the whole text was encoded.
TEST(UrlEncode, LettersAndDigitsStayEverythingElseIsEscaped) {
    struct Case {
        const char* text;
        uint32_t flags;
        const char* encoded;
    } cases[] = {
        {"Az09", 0, "Az09"},
        {"a b", 0, "a%20b"},
        {"a b", 1, "a+b"},
        {"\xe9t\xe9", 0, "%E9t%E9"},
        {"a&b=c?d%", 0, "a%26b%3Dc%3Fd%25"},
        {"\r\n", 0, "%0D%0A"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(UrlEncode(c.text, out, sizeof out, c.flags), 1) << c.text;
        EXPECT_STREQ(out, c.encoded);
    }
    // Ten letters and the terminator do not fit in 10 bytes. The output stops after six letters,
    // still terminated, and the result is 6 instead of 1.
    char small[10];
    EXPECT_EQ(UrlEncode("Tenletters", small, sizeof small, 0), 6);
    EXPECT_STREQ(small, "Tenlet");
    // A null text, a null buffer and a size of 0 give 0.
    EXPECT_EQ(UrlEncode(nullptr, small, sizeof small, 0), 0);
    EXPECT_EQ(UrlEncode("a", nullptr, 10, 0), 0);
    EXPECT_EQ(UrlEncode("a", small, 0, 0), 0);
}

// The first parameter is joined with a question mark, even to an empty address, and later ones
// with an ampersand. Values are escaped with the blank as %20, not as a plus sign.
TEST(UrlAddParam, StartsOrContinuesTheQuery) {
    String url;
    UrlAddParam(url, "a", "1");
    EXPECT_STREQ(url.c_str(), "?a=1");
    url = "http://h/p";
    UrlAddParam(url, "name", "J\xe9 Doe");
    EXPECT_STREQ(url.c_str(), "http://h/p?name=J%E9%20Doe");
    // An empty value still adds its name and the equals sign, while a null name or value leaves
    // the address as it was.
    UrlAddParam(url, "empty", "");
    UrlAddParam(url, nullptr, "x");
    UrlAddParam(url, "y", nullptr);
    EXPECT_STREQ(url.c_str(), "http://h/p?name=J%E9%20Doe&empty=");
}

// A loose check, not a full address parser. "ab@c." passes with five characters and a point after
// the at sign, "a@b." is one character short, and "a.b@c" has its point on the wrong side. A
// second at sign is accepted.
TEST(IsValidEmail, NeedsFiveCharactersAndAPointAfterTheAt) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"a@b.c", true}, {"ab@c.", true},  {"a@b.", false},   {"ab@cd", false}, {"a.b@c", false},
        {"@b.c", false}, {"x@y.zw", true}, {"a@b@c.d", true}, {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidEmail(c.text), c.valid) << (c.text ? c.text : "null");
}

// The sender's fields stay empty in these cases, and the first case is still accepted. A name of
// two letters is refused and one of three is taken.
TEST(TellAFriend, OnlyTheFriendsFieldsAreChecked) {
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> installed(boxes);
    struct Case {
        const char* name;
        const char* email;
        const char* complaint;  // nullptr: accepted
    } cases[] = {
        {"Bob", "bob@example.org", nullptr},
        {"Bo", "bob@example.org", "Please enter a valid name."},
        {"Bob", "b@x", "Please enter a valid email address."},
        {"Bob", "bob.example@org", "Please enter a valid email address."},
    };
    for (const Case& c : cases) {
        // One fake serves all cases, so the boxes of the case before must go before this one's are
        // counted.
        boxes.shown.clear();
        TellAFriendFields fields;
        fields.friendName = c.name;
        fields.friendEmail = c.email;
        EXPECT_EQ(ValidateFriendFields(sys::kNoWindow, fields), c.complaint == nullptr) << c.name << " " << c.email;
        if (c.complaint == nullptr) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            // Fatal, because the next lines read the first box. A refusal shows a single
            // complaint.
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.complaint);
            EXPECT_EQ(boxes.shown[0].caption, "Error");
        }
    }
}

TEST(TellAFriend, TheDownloadedAddressIsUsedOnlyWhenItIsOnePage) {
    TellAFriendFields fields;
    fields.friendName = "Bob Smith";
    fields.friendEmail = "bob@example.org";
    // The sender's name is left unset on purpose: its parameter still appears in the address, with
    // an empty value.
    fields.senderEmail = "me@example.org";
    // The product number is a global that BuildTellAFriendUrl reads, not an argument, so it must
    // be set before the call.
    tellAFriendProduct = 18;
    // Blanks and line ends around the downloaded text are trimmed. A line break inside it makes
    // the text unusable, as the list below shows.
    EXPECT_STREQ(BuildTellAFriendUrl("  http://maker.test/taf.asp\r\n", fields, false).c_str(),
                 "http://maker.test/taf.asp?tellafriend=true&product=18&toname=Bob%20Smith&toemail=bob%40example%2Eorg"
                 "&fromname=&fromemail=me%40example%2Eorg");
    // The preview has the same parameters in the same order, with its own mark added at the end.
    EXPECT_STREQ(BuildTellAFriendUrl("https://maker.test/t", fields, true).c_str(),
                 "https://maker.test/t?tellafriend=true&product=18&toname=Bob%20Smith&toemail=bob%40example%2Eorg"
                 "&fromname=&fromemail=me%40example%2Eorg&preview=true");
    // Refused are schemes other than http and https, a second line, a query already present, a
    // user name before the host, and an address without a host. The result is then an empty
    // string, which callers can test for.
    for (const char* hostile :
         {"file:///etc/passwd", "javascript:alert(1)", "http://a.test/x\nhttp://b.test/y", "http://a.test/x?already=1",
          "http://user@evil.test/", "ftp://a.test/", "", "http://"}) {
        EXPECT_TRUE(BuildTellAFriendUrl(hostile, fields, false).IsEmpty()) << hostile;
    }
}

// The values of the four name and address parameters become three dots, and the rest of the
// request stays readable. An empty value and a parameter without an equals sign get the dots too,
// so the log does not show whether a field was filled in.
TEST(TellAFriend, TheLogKeepsTheRequestWithoutTheNamesAndAddresses) {
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"http://maker.test/taf.asp?tellafriend=true&product=18&toname=Bob%20Smith&toemail=bob%40example%2Eorg"
         "&fromname=&fromemail=me%40example%2Eorg&preview=true",
         "KV17 TAF http://maker.test/taf.asp?tellafriend=true&product=18&toname=...&toemail=...&fromname=..."
         "&fromemail=...&preview=true"},
        {"http://maker.test/taf.asp", "KV17 TAF http://maker.test/taf.asp"},
        {"http://maker.test/taf.asp?toname", "KV17 TAF http://maker.test/taf.asp?toname=..."},
    };
    for (const auto& c : cases) EXPECT_STREQ(TellAFriendLogLine(c.url).c_str(), c.logged) << c.url;
}

// A setting without a scheme gets https. A given scheme, port or path is kept, and a closing slash
// is not doubled before the script's name. A setting with a blank in it counts as no address.
TEST(HostSettings, ABareHostIsReachedOverHttpsAndWhatIsNoAddressIsNotUsed) {
    sys::MemoryRegistry registry;
    sys::ScopedService<sys::Registry> installed(registry);
    const char* key = "Software\\Brevant Graphics\\Web";
    registry.CreateKey(sys::RegistryRoot::LocalMachine, key);
    const struct {
        const char* setting;
        const char* script;
    } cases[] = {
        {"stats.example.org", "https://stats.example.org/stats.asp"},
        {"http://127.0.0.1:9/kv", "http://127.0.0.1:9/kv/stats.asp"},
        {"https://stats.example.org/", "https://stats.example.org/stats.asp"},
        {"two words", ""},
        {"", ""},
    };
    for (const auto& test : cases) {
        registry.WriteString(sys::RegistryRoot::LocalMachine, key, "StatsHost", test.setting);
        // The setting is rewritten in each round and the new result is expected at once, so the
        // host must be read from the registry on each call and not be remembered.
        EXPECT_STREQ(GetStatsHostAddress().IsEmpty() ? "" : GetStatsScriptAddress().c_str(), test.script)
            << test.setting;
    }
}

// Points the WebHost setting at a local HTTP server. A message takes two requests: the worker
// downloads the address file from the host, then asks for the page which that file names, with the
// form's fields as parameters. The worker, its report, the queued form answers and the log file
// are shared by the whole process, so each test has to set them up and clear them.
class TellAFriendFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test's body, so no test runs against
        // a server that does not listen.
        ASSERT_TRUE(server_.IsListening());
        registry_.CreateKey(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Web");
        registry_.WriteString(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Web", "WebHost",
                              server_.BaseAddress().c_str());
        // The line end imitates a text file's last line and has to be trimmed before the
        // parameters are added.
        const std::string script = server_.BaseAddress() + "taf.asp\r\n";
        // The script address is captured by value because the responder is called long after SetUp
        // has returned.
        server_.SetResponder([script](const std::string& target) {
            return target == "/external/tellafriend.txt" ? script : std::string("sent");
        });
        sys::ClearFormAnswers();
        // Removes what an earlier run may have left, so that the log checks see only this test's
        // lines.
        std::remove(logPath_.c_str());
        logFile.SetPath(logPath_.c_str());
    }
    // The worker is stopped first: while it runs it could still leave a report after the old one
    // was taken, or use the server and services that go away with the fixture.
    void TearDown() override {
        StopTellAFriend();
        TakeTellAFriendReport();  // no report is left for the frames of later tests
        sys::ClearFormAnswers();
        logFile.SetPath(nullptr);
        std::remove(logPath_.c_str());
    }
    // The report of the message sent, once its request has ended.
    static TellAFriendReport WaitForReport(std::string* reason = nullptr) {
        TellAFriendReport report = TellAFriendReport::None;
        test_support::WaitUntil(
            [&] {
                report = TakeTellAFriendReport(reason);
                return report != TellAFriendReport::None;
            },
            20000);
        return report;
    }
    // The values are in the form's field order: the sender's name and address, then the friend's
    // name and address.
    static sys::FormAnswer Answer(int button, std::vector<std::string> values) {
        sys::FormAnswer answer;
        answer.button = button;
        answer.values = std::move(values);
        return answer;
    }
    // The process number in the name keeps test programs that run at the same time from sharing a
    // log.
    const std::string logPath_ = "/tmp/glimmer-taf-log-" + std::to_string(getpid()) + ".txt";
    test_support::LoopbackHttpServer server_;
    sys::MemoryRegistry registry_;
    sys::ScopedService<sys::Registry> installedRegistry_{registry_};
    sys::FakeMessageBoxes boxes_;
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
};

TEST_F(TellAFriendFormTest, SendAsksAgainAfterABadFieldThenDeliversOnAWorker) {
    // The two-letter name is refused, so the dialog asks again and takes the second answer. Its
    // result of 1 means that a message was handed over, not that it arrived.
    sys::QueueFormAnswer(Answer(sys::FormAnswer::kOk, {"Me", "", "Bo", "bob@example.org"}));
    sys::QueueFormAnswer(Answer(sys::FormAnswer::kOk, {"Me", "", "Bob", "bob@example.org"}));
    EXPECT_EQ(ShowTellAFriendDialog(sys::kNoWindow, 18, "Me", ""), 1);
    ASSERT_EQ(boxes_.shown.size(), 1u) << "nothing is promised before the request has ended";
    EXPECT_EQ(boxes_.shown[0].text, "Please enter a valid name.");
    // The address file and the message itself make two requests. The server's record of them is
    // read only after both have come in.
    ASSERT_TRUE(server_.WaitForRequests(2, 20000));
    EXPECT_EQ(WaitForReport(), TellAFriendReport::Sent);
    const std::vector<std::string> targets = server_.Targets();
    EXPECT_EQ(targets[0], "/external/tellafriend.txt");
    EXPECT_EQ(targets[1],
              "/taf.asp?tellafriend=true&product=18&toname=Bob&toemail=bob%40example%2Eorg&fromname=Me"
              "&fromemail=");
    // The report can be there before the worker has ended, so the test waits for the end before it
    // reads the log.
    ASSERT_TRUE(test_support::WaitUntil([] { return !IsTellAFriendRunning(); }, 20000));
    const std::string log = ReadBinaryFile(logPath_);
    EXPECT_NE(log.find("KV17 TAF " + server_.BaseAddress() +
                       "taf.asp?tellafriend=true&product=18&toname=...&toemail=...&fromname=...&fromemail=...\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Bob"), std::string::npos) << log;
}

// A message that does not go is reported as not sent once its request has ended, with the reason
// for the log: the service refused it, the service could not be reached, or no host is set. A
// preview reports nothing.
TEST_F(TellAFriendFormTest, AMessageThatDoesNotGoIsReportedWithItsReason) {
    test_support::ClosedLoopbackPort closed;
    const std::string refusingScript = server_.BaseAddress() + "taf.asp";
    const std::string unreachableScript = closed.BaseAddress() + "taf.asp";
    struct Case {
        const char* name;
        std::string script;  // what the address file names
        bool refuse;         // the service answers 403
        std::string webHost;
        const char* reason;
    } cases[] = {
        {"refused", refusingScript, true, server_.BaseAddress(), "the server refused it"},
        {"failed", unreachableScript, false, server_.BaseAddress(), "no connection to the server"},
        {"no host", refusingScript, false, "", "no WebHost is set"},
    };
    TellAFriendFields fields;
    fields.friendName = "Bob";
    fields.friendEmail = "bob@example.org";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = c.script;
        server_.SetResponder([script](const std::string& target) {
            return target == "/external/tellafriend.txt" ? script : std::string("sent");
        });
        // Only the script's path is refused. The address file still comes with status 200, so the
        // failure belongs to the message and not to the download before it. Calling rfind with
        // position 0 tests for a prefix.
        server_.SetStatus([refuse = c.refuse](const std::string& target) {
            return refuse && target.rfind("/taf.asp", 0) == 0 ? 403 : 200;
        });
        registry_.WriteString(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Web", "WebHost",
                              c.webHost.c_str());
        // Submits directly, without the form, so no answers have to be queued and no complaint can
        // come between.
        ASSERT_TRUE(SubmitTellAFriend(fields, false));
        std::string reason;
        EXPECT_EQ(WaitForReport(&reason), TellAFriendReport::NotSent);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(TakeTellAFriendReport(), TellAFriendReport::None) << "reported once";
    }

    // Even a preview whose download fails must stay silent, so this web service answers each
    // download with NoConnection.
    sys::FakeWeb web;
    web.SetResponder(
        [](const std::string&, std::string*, const std::atomic<bool>*) { return sys::DownloadStatus::NoConnection; });
    sys::ScopedService<sys::Web> installedWeb(web);
    registry_.WriteString(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Web", "WebHost",
                          server_.BaseAddress().c_str());
    ASSERT_TRUE(SubmitTellAFriend(fields, true));
    // Without this wait, None could simply mean that the worker had not finished yet.
    ASSERT_TRUE(test_support::WaitUntil([] { return !IsTellAFriendRunning(); }, 20000));
    EXPECT_EQ(TakeTellAFriendReport(), TellAFriendReport::None) << "a preview is no message";
}

TEST_F(TellAFriendFormTest, PreviewOpensThePageAndKeepsTheFormCancelEndsIt) {
    sys::FakeWeb web;  // downloads go to the fake too: this test only looks at what opens
    web.SetResponder([](const std::string& url, std::string* body, const std::atomic<bool>*) {
        *body = url.find("tellafriend.txt") != std::string::npos ? "http://maker.test/taf.asp" : "";
        return sys::DownloadStatus::Ok;
    });
    sys::ScopedService<sys::Web> installedWeb(web);
    // Button 1 is the preview. It does not end the dialog, which goes on to the queued Cancel and
    // returns 2.
    sys::QueueFormAnswer(Answer(1, {"", "", "Bob", "bob@example.org"}));
    sys::QueueFormAnswer(Answer(sys::FormAnswer::kCancel, {}));
    EXPECT_EQ(ShowTellAFriendDialog(sys::kNoWindow, 18, "", ""), 2);
    // The page is opened from the worker, which may still be busy when the dialog returns.
    ASSERT_TRUE(test_support::WaitUntil([] { return !IsTellAFriendRunning(); }, 20000));
    ASSERT_EQ(web.Opened().size(), 1u);
    EXPECT_EQ(web.Opened()[0],
              "http://maker.test/taf.asp?tellafriend=true&product=18&toname=Bob&toemail=bob%40example%2Eorg"
              "&fromname=&fromemail=&preview=true");
}

// The sender's fields start with the stored values, which the form takes (the globals are
// emptied); a refused field and a preview bring the form back as the player left it.
TEST_F(TellAFriendFormTest, TheFormStartsWithTheSenderAndComesBackAsThePlayerLeftIt) {
    sys::FakeWeb web;
    web.SetResponder([](const std::string& url, std::string* body, const std::atomic<bool>*) {
        *body = url.find("tellafriend.txt") != std::string::npos ? "http://maker.test/taf.asp" : "";
        return sys::DownloadStatus::Ok;
    });
    sys::ScopedService<sys::Web> installedWeb(web);
    // The address has no point after the at sign, so the first preview is refused and opens
    // nothing.
    const std::vector<std::string> badEmail = {"Alice Example", "alice@example.org", "Bob Smith", "bob@example"};
    const std::vector<std::string> mended = {"Alice Example", "alice@example.org", "Bob Smith", "bob@example.org"};
    sys::QueueFormAnswer(Answer(1, badEmail));
    sys::QueueFormAnswer(Answer(1, mended));
    sys::QueueFormAnswer(Answer(sys::FormAnswer::kCancel, mended));
    EXPECT_EQ(ShowTellAFriendDialog(sys::kNoWindow, 18, "Alice", "alice@x.test"), 2);
    EXPECT_TRUE(tellAFriendSenderName.IsEmpty() && tellAFriendSenderEmail.IsEmpty());
    // Three forms are expected: the one filled from the stored sender, the one after the refusal
    // and the one after the preview. The last two must hold the player's own entries and not the
    // values the dialog was started with.
    const std::vector<sys::FormRequest>& shown = sys::AnsweredFormRequests();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].values, (std::vector<std::string>{"Alice", "alice@x.test", "", ""}));
    EXPECT_EQ(shown[1].values, badEmail);
    EXPECT_EQ(shown[2].values, mended);
    // The first box is the complaint about the address, the second the note that goes with the
    // accepted preview.
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[0].text, "Please enter a valid email address.");
    EXPECT_EQ(boxes_.shown[1].caption, "Note");
    ASSERT_TRUE(test_support::WaitUntil([] { return !IsTellAFriendRunning(); }, 20000));
    EXPECT_EQ(web.Opened(),
              (std::vector<std::string>{
                  "http://maker.test/taf.asp?tellafriend=true&product=18&toname=Bob%20Smith&toemail=bob%40"
                  "example%2Eorg&fromname=Alice%20Example&fromemail=alice%40example%2Eorg&preview=true"}));
}

// Send while the preview's download still runs: the preview is stopped and the message itself
// goes, rather than being dropped after the note that it will be delivered.
TEST_F(TellAFriendFormTest, SendDuringAPreviewStillUnderWayStopsThePreviewAndDelivers) {
    sys::FakeWeb web;
    // Written on the worker's thread and read on the test's, hence atomic.
    std::atomic<bool> previewHeld{false};
    web.SetResponder([&previewHeld](const std::string& url, std::string* body, const std::atomic<bool>* cancel) {
        if (url.find("tellafriend.txt") == std::string::npos) return sys::DownloadStatus::Ok;
        // exchange returns the old value, so only the first download of the address file is held.
        // The one made for the message finds true and goes straight on.
        if (!previewHeld.exchange(true)) {  // the preview's, held until it is stopped
            test_support::WaitUntil([cancel] { return cancel != nullptr && cancel->load(); }, 20000);
            if (cancel != nullptr && cancel->load()) return sys::DownloadStatus::Cancelled;
        }
        *body = "http://maker.test/taf.asp";
        return sys::DownloadStatus::Ok;
    });
    sys::ScopedService<sys::Web> installedWeb(web);
    TellAFriendFields fields;
    fields.friendName = "Bob";
    fields.friendEmail = "bob@example.org";
    ASSERT_TRUE(SubmitTellAFriend(fields, true));
    // Send must come while the preview is inside its download. Without this wait the message could
    // be submitted before the preview had started, and nothing would be interrupted.
    ASSERT_TRUE(test_support::WaitUntil([&previewHeld] { return previewHeld.load(); }, 20000));

    sys::QueueFormAnswer(Answer(sys::FormAnswer::kOk, {"", "", "Bob", "bob@example.org"}));
    EXPECT_EQ(ShowTellAFriendDialog(sys::kNoWindow, 18, "", ""), 1);
    ASSERT_TRUE(test_support::WaitUntil([] { return !IsTellAFriendRunning(); }, 20000));
    const std::vector<std::string> asked = web.Requested();
    ASSERT_FALSE(asked.empty());
    // Only the last request is compared, because the preview's own download comes before it. The
    // missing preview mark shows that this is the message itself.
    EXPECT_EQ(asked.back(),
              "http://maker.test/taf.asp?tellafriend=true&product=18&toname=Bob&toemail=bob%40example%2Eorg"
              "&fromname=&fromemail=");
    EXPECT_TRUE(web.Opened().empty()) << "the stopped preview opened its page";
}

TEST(ShellOpen, OpensWebAddressesAndTheProgramFoldersOwnFilesOnly) {
    namespace fs = std::filesystem;
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/glimmer-open-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    fs::create_directories(folder / "program");
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before ShellOpen looks for it.
    std::ofstream(folder / "program" / "help.html") << "<html></html>";
    std::ofstream(folder / "secret.txt") << "outside";
    // The link's name lies inside the program folder but its target does not. It must be refused,
    // which means that the resolved path has to be checked and not just the name.
    fs::create_symlink(folder / "secret.txt", folder / "program" / "link.txt");
    sys::SetProgramFolderForTesting((folder / "program").string() + "/");
    sys::FakeWeb web;
    sys::ScopedService<sys::Web> installed(web);

    EXPECT_TRUE(ShellOpen(sys::kNoWindow, "help.html", 1, true));
    EXPECT_TRUE(ShellOpen(sys::kNoWindow, "https://example.org/stats.asp?pid=qzp", 5, true));
    // Besides paths that lead out of the folder, with either kind of slash, the list has a file
    // that does not exist, schemes other than the web's, a script name without a host and an empty
    // text.
    for (const char* refused : {"..\\secret.txt", "../secret.txt", "link.txt", "missing.html", "file:///etc/passwd",
                                "mailto:a@b.c", "stats.asp?pid=qzp", ""}) {
        EXPECT_FALSE(ShellOpen(sys::kNoWindow, refused, 5, true)) << refused;
    }
    ASSERT_EQ(web.Opened().size(), 2u);
    // A file is handed on by its full resolved path, so the expected value is resolved too; the
    // temporary folder may itself be reached through a link. A web address goes on unchanged.
    EXPECT_EQ(web.Opened()[0], fs::canonical(folder / "program" / "help.html").string());
    EXPECT_EQ(web.Opened()[1], "https://example.org/stats.asp?pid=qzp");
    // The setting outlives this test and must not go on naming a folder that is about to be
    // deleted.
    sys::SetProgramFolderForTesting("");
    fs::remove_all(folder);
}

TEST(ReadFileToBuffer, WholeFilesThatFit) {
    char pattern[] = "/tmp/glimmer-read-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/f.txt";
    std::ofstream(path) << "12345";
    char buffer[8];
    // The size counts the terminator: five characters need 6 bytes. With 5 the file is refused as
    // a whole and not cut short.
    EXPECT_EQ(ReadFileToBuffer(path.c_str(), buffer, 6), kOk);
    EXPECT_STREQ(buffer, "12345");
    EXPECT_EQ(ReadFileToBuffer(path.c_str(), buffer, 5), kOutOfMemory) << "a file of size bytes or more";
    // A file that cannot be opened gives kFail and leaves its error in the global lastFileError.
    // Null arguments have a result of their own.
    EXPECT_EQ(ReadFileToBuffer((std::string(pattern) + "/none").c_str(), buffer, 8), kFail);
    EXPECT_NE(lastFileError, 0u);
    EXPECT_EQ(ReadFileToBuffer(nullptr, buffer, 8), kInvalidArgument);
    EXPECT_EQ(ReadFileToBuffer(path.c_str(), nullptr, 8), kInvalidArgument);
    std::filesystem::remove_all(pattern);
}

}  // namespace
