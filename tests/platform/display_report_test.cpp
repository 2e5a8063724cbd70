// The display report written to the log at start-up.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/display_report.h"
#include "engine/platform/gapi_display.h"
#include "tests/platform/platform_fixture.h"

namespace {

// Checks the text that LogDisplayInfo appends to a file, from an opened display, an unopened one
// and a null one. Each test passes its own path and the shared display member, then reads the
// whole file back and compares it as a string. Fake library settings have to be in place before
// the display is opened, since the report shows what the display took over then.
class DisplayReportTest : public PlatformTest {
protected:
    // Each test runs in a process of its own, side by side with the others: a file of its own.
    DisplayReportTest()
        : path(testing::TempDir() + "display_report_" + testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".txt") {
        // The report is appended, so a file left by an interrupted run would end up in front of
        // the expected text.
        std::remove(path.c_str());
    }
    ~DisplayReportTest() override { std::remove(path.c_str()); }

    // A file that does not exist reads as an empty string, the same as an empty file.
    std::string Written() const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Asks the platform again instead of fixing the number, so the expected text holds only if
    // both queries give the same answer.
    std::string RawBlock() const {
        sys::RawFrameBufferInfo raw;
        const int answer = sys::QueryRawFrameBuffer(raw);
        EXPECT_LE(answer, 0);  // the desktop has no raw frame buffer
        return "GETRAWFRAMEBUFFER info\nExtEscape returned " + std::to_string(answer) + "\n\n";
    }

    std::string path;
    GapiDisplay display;
};

TEST_F(DisplayReportTest, DescribesTheOpenLibrary) {
    frameBuffer.dramAnswer = 1;
    frameBuffer.properties.ffFormat |= sys::displayFormat::Rotated270;
    ASSERT_TRUE(display.Open(7));
    EXPECT_FALSE(LogDisplayInfo(path.c_str(), &display));
    EXPECT_EQ(Written(),
              "GAPI properties:\n"
              "DLL path: /fake/framebuffer.so\n"
              "width:480 height:640\n"
              "xpitch:2 ypitch:960\n"
              "ffFormat:0x000000a8\n"
              "format flags:\n"
              "Screen is rotated 270 degrees.\n"
              "Pixel values contain actual level information.\n"
              "565\n"
              "DRAM Buffer: 1\n"
              "vkUp:    38\n"
              "vkDown:  40\n"
              "vkLeft:  37\n"
              "vkRight: 39\n"
              "vkA:     193\n"
              "vkB:     194\n"
              "vkC:     195\n"
              "vkStart: 134\n"
              "\n" +
                  RawBlock());
}

// On the bitmap-buffer road the display was never opened: the report is written with zeros.
TEST_F(DisplayReportTest, IsWrittenWithZerosWithoutTheLibrary) {
    EXPECT_FALSE(LogDisplayInfo(path.c_str(), &display));
    const std::string text = Written();
    // Searching backwards from position 0 can match only at the very start, so 0 means the text
    // begins with this prefix.
    EXPECT_EQ(text.rfind("GAPI properties:\nwidth:0 height:0\nxpitch:0 ypitch:0\nffFormat:0x00000000\nformat flags:\n"
                         "DRAM Buffer: 0\nvkUp:    0\n",
                         0),
              0u);
    EXPECT_NE(text.find("ExtEscape returned"), std::string::npos);
}

TEST_F(DisplayReportTest, NullDisplayWritesNothing) {
    // True means no report was made; the written reports above return false.
    EXPECT_TRUE(LogDisplayInfo(path.c_str(), nullptr));
    EXPECT_EQ(Written(), "");
}

TEST_F(DisplayReportTest, AppendsToTheLog) {
    { std::ofstream(path) << "before\n"; }
    // The temporary stream above is already closed, so its line is in the file before the report
    // is added.
    LogDisplayInfo(path.c_str(), &display);
    EXPECT_EQ(Written().rfind("before\nGAPI properties:\n", 0), 0u);
}

}  // namespace
