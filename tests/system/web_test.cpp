// The web service over libcurl against a server on 127.0.0.1: whole answers, the size cap, a
// refused connection and a download stopped from another thread; which addresses count as one web
// address; and the desktop's form dialog as a script answers it.
#include "engine/system/web.h"

#include <gtest/gtest.h>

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

    sys::FormRequest request;
    request.fieldLabels = {"A:", "B:"};
    request.extraButtons = {"Preview"};
    const std::vector<std::string> argv = sys::BuildFormDialogCommand(request);
    EXPECT_EQ(argv[0], "zenity");
    EXPECT_EQ(argv[1], "--forms");
    const sys::FormAnswer sent = sys::ReadFormDialogOutput(request, "x\x1fy\n", 0);
    EXPECT_EQ(sent.button, sys::FormAnswer::kOk);
    EXPECT_EQ(sent.values, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(sys::ReadFormDialogOutput(request, "Preview\n", 1).button, 1);
    EXPECT_EQ(sys::ReadFormDialogOutput(request, "", 1).button, sys::FormAnswer::kCancel);
}

}  // namespace
