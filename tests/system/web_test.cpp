// The web service over libcurl against a server on 127.0.0.1: whole answers, the size cap, a
// refused connection and a download stopped from another thread; which addresses count as one web
// address; and the desktop's form dialog: as a script answers it, the command line that starts yad
// and what yad's answers read as.
#include "engine/system/web.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/script.h"
#include "engine/system/form_dialog.h"
#include "tests/support/loopback_http_server.h"

namespace {

TEST(IsWebAddress, OneHttpOrHttpsAddressWithAHost) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"http://a.test/", true},
        {"HTTPS://a.test:8080/x?y=1&z=%20", true},
        {"http://127.0.0.1:9/stats.asp", true},
        {"http://", false},
        {"http:///x", false},
        {"ftp://a.test/", false},
        {"file:///etc/passwd", false},
        {"a.test/x", false},
        {"http://a.test/x y", false},
        {"http://a.test/x\r\n", false},
        {"http://a.test/\nhttp://b.test/", false},
        {"http://user@evil.test/", false},
        {"http://a.test\\x", false},
        {"http://a.test/\xe9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::IsWebAddress(c.text), c.valid) << c.text;
}

class CurlWebTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.IsListening()); }
    sys::Web& web_ = sys::Web::Real();
    test_support::LoopbackHttpServer server_;
};

TEST_F(CurlWebTest, DownloadsWholeAnswersWithinTheCap) {
    server_.SetResponder([](const std::string& target) { return target == "/big" ? std::string(5000, 'x') : "hello"; });
    std::string body;
    EXPECT_EQ(web_.Download(server_.BaseAddress() + "small?a=1", {}, nullptr, &body), sys::DownloadStatus::Ok);
    EXPECT_EQ(body, "hello");
    sys::DownloadLimits limits;
    limits.maxBytes = 4096;
    EXPECT_EQ(web_.Download(server_.BaseAddress() + "big", limits, nullptr, &body), sys::DownloadStatus::TooLarge);
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(web_.Download("file:///etc/passwd", {}, nullptr, &body), sys::DownloadStatus::NotWebAddress);
    ASSERT_TRUE(server_.WaitForRequests(2, 20000));
    EXPECT_EQ(server_.Targets()[0], "/small?a=1");
}

TEST_F(CurlWebTest, ARefusedConnectionIsNoConnection) {
    test_support::ClosedLoopbackPort closed;
    std::string body;
    EXPECT_EQ(web_.Download(closed.BaseAddress() + "x", {}, nullptr, &body), sys::DownloadStatus::NoConnection);
}

TEST_F(CurlWebTest, AStopFromAnotherThreadEndsAStalledDownload) {
    server_.HoldFrom(0);
    std::atomic<bool> stop{false};
    std::string body;
    sys::DownloadStatus status = sys::DownloadStatus::Ok;
    std::thread worker([&] { status = web_.Download(server_.BaseAddress() + "slow", {}, &stop, &body); });
    ASSERT_TRUE(server_.WaitForRequests(1, 20000));
    stop = true;
    worker.join();  // the default timeouts are far longer than a test may run: only the stop ends it
    EXPECT_EQ(status, sys::DownloadStatus::Cancelled);
    server_.Release();
}

TEST(FormDialog, ScriptsAnswerWithAButtonAndValues) {
    sys::Script script;
    std::string error;
    ASSERT_TRUE(sys::ParseScript("form ok Me|me@x.test|Bob #1|bob@x.test\nform 1\nform cancel\n", script, error))
        << error;
    ASSERT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.events[0].action, sys::ScriptAction::Form);
    EXPECT_EQ(script.events[0].amount, 0);
    EXPECT_EQ(script.events[0].text, "Me|me@x.test|Bob #1|bob@x.test");
    EXPECT_EQ(script.events[1].amount, 1);
    EXPECT_EQ(script.events[2].amount, -1);
    EXPECT_FALSE(sys::ParseScript("form maybe\n", script, error));
    EXPECT_FALSE(sys::ParseScript("form\n", script, error));
}

// yad starts with every field filled in: each value after "--", so that none is taken for an option
// however it begins, and one that yad would read as "grey this field out" left empty.
TEST(FormDialog, YadStartsWithTheFieldsFilledInAndNoValueTakenForAnOption) {
    sys::FormRequest request;
    request.title = "Tell a friend";
    request.fieldLabels = {"Your name:", "Time: now", "C_d:", "E:"};
    request.values = {"--title=Evil", "Caf\xe9", "@Disabled@"};
    request.okLabel = "Send";
    request.extraButtons = {"Preview"};
    const std::vector<std::string> argv = sys::BuildFormDialogCommand(request);
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv[0], "yad");
    const auto end = std::find(argv.begin(), argv.end(), "--");
    ASSERT_NE(end, argv.end());
    EXPECT_EQ(std::vector<std::string>(end + 1, argv.end()),
              (std::vector<std::string>{"--title=Evil", "Caf\xc3\xa9", "", ""}));
    EXPECT_EQ(std::count_if(argv.begin(), end, [](const std::string& a) { return a.rfind("--title=", 0) == 0; }), 1);
    // The texts as they stand (yad would read markup in them, cut a field's type off after its
    // last colon, and take '_' for a shortcut); the buttons with the ids that tell them apart.
    for (const char* expected : {"--no-markup", "--field=Your name:: ", "--field=Time: now: ", "--field=C__d:: ",
                                 "--button=Preview:2", "--button=Send:0", "--button=Cancel:1"})
        EXPECT_NE(std::find(argv.begin(), end, expected), end) << expected;
}

// yad ends with the button's id and writes the fields, shell-quoted and each one followed by the
// separator, for Send and Preview; what it does not write so answers Cancel.
TEST(FormDialog, EveryButtonButCancelGivesTheFieldsBack) {
    sys::FormRequest request;
    request.fieldLabels = {"A:", "B:", "C:", "D:"};
    request.extraButtons = {"Preview"};
    const std::string typed = "'Alice Example'\x1f'alice@example.org'\x1f'Bob Smith'\x1f'bob@example.org'\x1f\n";
    const std::vector<std::string> typedValues = {"Alice Example", "alice@example.org", "Bob Smith", "bob@example.org"};
    const std::vector<std::string> none(4);
    struct Case {
        const char* name;
        std::string output;
        int exitStatus;
        int button;
        std::vector<std::string> values;
    } cases[] = {
        {"Send", typed, 0, sys::FormAnswer::kOk, typedValues},
        {"Preview", typed, 2, 1, typedValues},
        {"a separator, a quote, a line break and UTF-8 inside fields",
         "'a\x1f b'\x1f'it'\\''s'\x1f'l1\nl2'\x1f'Caf\xc3\xa9'\x1f\n",
         2,
         1,
         {"a\x1f b", "it's", "l1\nl2", "Caf\xe9"}},
        {"empty fields", "''\x1f''\x1f''\x1f''\x1f\n", 0, sys::FormAnswer::kOk, none},
        {"Cancel", "", 1, sys::FormAnswer::kCancel, none},
        {"Escape or the window's close", "", 252, sys::FormAnswer::kCancel, none},
        {"an id no button has", typed, 4, sys::FormAnswer::kCancel, none},
        {"zenity's extra button", "Preview\n", 1, sys::FormAnswer::kCancel, none},
        {"a field too few", "'a'\x1f'b'\x1f'c'\x1f\n", 0, sys::FormAnswer::kCancel, none},
        {"cut off inside a field", "'a'\x1f'b'\x1f'c'\x1f'd", 0, sys::FormAnswer::kCancel, none},
        {"cut off after a field", "'a'\x1f'b'\x1f'c'\x1f'd'", 2, sys::FormAnswer::kCancel, none},
        {"a field more begun", "'a'\x1f'b'\x1f'c'\x1f'd'\x1f'e'\n", 0, sys::FormAnswer::kCancel, none},
        {"unquoted fields", "a\x1f b\x1f c\x1f d\x1f\n", 0, sys::FormAnswer::kCancel, none},
    };
    for (const Case& c : cases) {
        const sys::FormAnswer answer = sys::ReadFormDialogOutput(request, c.output, c.exitStatus);
        EXPECT_EQ(answer.button, c.button) << c.name;
        EXPECT_EQ(answer.values, c.values) << c.name;
    }
}

}  // namespace
