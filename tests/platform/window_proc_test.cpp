// The framework's window procedure, message by message: which operation of the application is
// called with what, what the procedure answers and which flags change.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/system/keys.h"
#include "tests/platform/platform_fixture.h"

namespace {

using Strings = std::vector<std::string>;
namespace msg = sys::msg;

// Passed as the window in each call of these tests, and the window number that the expected lines
// repeat, as in "ShowWindow 7 Minimize".
constexpr sys::WindowId kMain = 7;
constexpr sys::WindowId kOwnedBox = 99;  // a message box of ours
// Differs from the 0 and 1 that the procedure answers itself, so a result of 77 shows that the
// message went on to the default procedure.
constexpr int64_t kDefault = 77;         // what the default procedure answers here

// Expected, in this order, when an activation finds the application inactive; 480 by 640 is also
// the size in TestDescriptor.
const std::string kFullScreenOn[] = {"SetShellFullScreen 7 on", "MoveWindow 7 0 0 480 640"};

// One row gives the state before a message, the message, and everything expected afterwards. In
// "size minimized", active starts at 1, the application sees OnMinimized, the window system
// records a posted message 1025, the answer is 0 and active ends at 0.
struct MessageCase {
    const char* name;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    uint32_t activeBefore;
    // With 0 a paint goes straight to the default procedure and no frame is rendered, even while
    // active.
    uint32_t paintAllowed;
    uint32_t flags;
    int64_t result;
    // Written without the "app:" prefix, because RecordingApp::Calls strips it. The comparison is
    // exact, so a missing, extra or reordered call fails the row.
    Strings appCalls;
    Strings windowCalls;
    uint32_t activeAfter;
    uint32_t suspendRequestedAfter;
};

const uint32_t kGapi = AppFlag::UseGapi;
// With the added flag, losing focus calls RequestSuspend before OnDeactivate and leaves
// suspendRequested at 1, unless the focus went to the application's own box.
const uint32_t kSuspending = AppFlag::UseGapi | AppFlag::SuspendOnFocusLoss;
// Must stay below kFullScreenOn and above kCases: objects in one source file are initialised in
// order of definition, and the rows copy this list.
const Strings kOn(std::begin(kFullScreenOn), std::end(kFullScreenOn));
const Strings kNone;

// Negative coordinates must survive the packing: the rows with (12, -3) and (-4, 7) expect the
// same signed values back.
int64_t Pt(int x, int y) { return sys::MakePointParam(x, y); }

// Similar rows differ on purpose. Max-show reports OnMinimized and clears active as max-hide does,
// but posts nothing. Activation from the owned box restores full screen without calling
// OnActivate. A mouse move while inactive goes to the default procedure, whereas a left press is
// still delivered. Key 0x30041 keeps only its low 16 bits, 0x41, and arrives as 65. Buttons are
// reported as 1 for left, 2 for middle and 3 for right.
const MessageCase kCases[] = {
    {"create", msg::Create, 0, 0, 1, 1, kGapi, 0, kNone, kNone, 1, 0},
    {"destroy", msg::Destroy, 0, 0, 1, 1, kGapi, 0, {"OnDestroy"}, kNone, 1, 0},
    {"size restored", msg::Size, sys::sizeKind::Restored, 0, 1, 1, kGapi, 0, {"OnRestored"}, kNone, 1, 0},
    {"size maximized", msg::Size, sys::sizeKind::Maximized, 0, 1, 1, kGapi, 0, {"OnMaximized"}, kNone, 1, 0},
    {"size minimized",
     msg::Size,
     sys::sizeKind::Minimized,
     0,
     1,
     1,
     kGapi,
     0,
     {"OnMinimized"},
     {"PostMessage 7 1025"},
     0,
     0},
    {"size max-hide",
     msg::Size,
     sys::sizeKind::MaxHide,
     0,
     1,
     1,
     kGapi,
     0,
     {"OnMinimized"},
     {"PostMessage 7 1025"},
     0,
     0},
    {"size max-show", msg::Size, sys::sizeKind::MaxShow, 0, 1, 1, kGapi, 0, {"OnMinimized"}, kNone, 0, 0},
    {"size other", msg::Size, 9, 0, 1, 1, kGapi, 0, kNone, kNone, 1, 0},
    {"activate while inactive", msg::Activate, sys::activation::Active, 0, 0, 1, kGapi, 0, {"OnActivate"}, kOn, 1, 0},
    {"click-activate while active",
     msg::Activate,
     sys::activation::ClickActive,
     0,
     1,
     1,
     kGapi,
     0,
     {"OnActivate"},
     kNone,
     1,
     0},
    {"activate from own box", msg::Activate, sys::activation::Active, kOwnedBox, 0, 1, kGapi, 0, kNone, kOn, 1, 0},
    {"activate, high word ignored",
     msg::Activate,
     0x10000u | sys::activation::Active,
     0,
     1,
     1,
     kGapi,
     0,
     {"OnActivate"},
     kNone,
     1,
     0},
    {"deactivate", msg::Activate, sys::activation::Inactive, 0, 1, 1, kGapi, 0, {"OnDeactivate"}, kNone, 1, 0},
    {"deactivate, suspending",
     msg::Activate,
     sys::activation::Inactive,
     0,
     1,
     1,
     kSuspending,
     0,
     {"RequestSuspend", "OnDeactivate"},
     kNone,
     1,
     1},
    {"deactivate to own box", msg::Activate, sys::activation::Inactive, kOwnedBox, 1, 1, kSuspending, 0, kNone, kNone,
     1, 0},
    {"paint before first frame", msg::Paint, 0, 0, 1, 0, kGapi, kDefault, kNone, kNone, 1, 0},
    {"paint active", msg::Paint, 0, 0, 1, 1, kGapi, kDefault, {"RenderFrame"}, kNone, 1, 0},
    {"paint inactive, direct display", msg::Paint, 0, 0, 0, 1, kGapi, kDefault, kNone, {"FillWithFrameColour 7"}, 0, 0},
    {"paint inactive, bitmap buffer", msg::Paint, 0, 0, 0, 1, 0, kDefault, {"RenderFrame"}, kNone, 0, 0},
    {"close", msg::Close, 0, 0, 1, 1, kGapi, 0, kNone, kNone, 1, 0},
    {"erase background", msg::EraseBackground, 0, 0, 1, 1, kGapi, 1, kNone, kNone, 1, 0},
    {"key down", msg::KeyDown, 65, 0, 1, 1, kGapi, 0, {"OnKeyDown 65"}, kNone, 1, 0},
    {"key down, low 16 bits", msg::KeyDown, 0x30041, 0, 1, 1, kGapi, 0, {"OnKeyDown 65"}, kNone, 1, 0},
    {"key up", msg::KeyUp, 65, 0, 1, 1, kGapi, 0, {"OnKeyUp 65"}, kNone, 1, 0},
    {"key down swallowed", msg::KeyDown, 186, 0, 1, 1, kGapi, 0, kNone, kNone, 1, 0},
    {"key up swallowed", msg::KeyUp, 186, 0, 1, 1, kGapi, 0, kNone, kNone, 1, 0},
    {"system key F10 down", msg::SysKeyDown, sys::key::F10, 0, 1, 1, kGapi, 0, {"OnKeyDown 121"}, kNone, 1, 0},
    {"system key F10 up", msg::SysKeyUp, sys::key::F10, 0, 1, 1, kGapi, 0, {"OnKeyUp 121"}, kNone, 1, 0},
    {"other system key dropped", msg::SysKeyDown, 65, 0, 1, 1, kGapi, 0, kNone, kNone, 1, 0},
    {"mouse move", msg::MouseMove, 0, Pt(12, -3), 1, 1, kGapi, 0, {"OnMouseMove 12 -3"}, kNone, 1, 0},
    {"mouse move inactive", msg::MouseMove, 0, Pt(12, 3), 0, 1, kGapi, kDefault, kNone, kNone, 0, 0},
    {"left down", msg::LButtonDown, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnButtonDown 5 6 1"}, kNone, 1, 0},
    {"left up", msg::LButtonUp, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnButtonUp 5 6 1"}, kNone, 1, 0},
    {"left double", msg::LButtonDoubleClick, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnDoubleClick 5 6 1"}, kNone, 1, 0},
    {"right down", msg::RButtonDown, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnButtonDown 5 6 3"}, kNone, 1, 0},
    {"right up", msg::RButtonUp, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnButtonUp 5 6 3"}, kNone, 1, 0},
    {"right double", msg::RButtonDoubleClick, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnDoubleClick 5 6 3"}, kNone, 1, 0},
    {"middle down", msg::MButtonDown, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnButtonDown 5 6 2"}, kNone, 1, 0},
    {"middle up", msg::MButtonUp, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnButtonUp 5 6 2"}, kNone, 1, 0},
    {"middle double", msg::MButtonDoubleClick, 0, Pt(5, 6), 1, 1, kGapi, 0, {"OnDoubleClick 5 6 2"}, kNone, 1, 0},
    {"left down while inactive", msg::LButtonDown, 0, Pt(-4, 7), 0, 1, kGapi, 0, {"OnButtonDown -4 7 1"}, kNone, 0, 0},
    {"suspend",
     msg::Suspend,
     0,
     0,
     1,
     1,
     kGapi,
     0,
     kNone,
     {"SetShellFullScreen 7 off", "ShowWindow 7 Background"},
     0,
     0},
    {"suspend, the player's minimise",
     msg::Suspend,
     sys::suspendKind::Minimize,
     0,
     1,
     1,
     kGapi,
     0,
     kNone,
     {"SetShellFullScreen 7 off", "ShowWindow 7 Minimize"},
     0,
     0},
    {"suspend while inactive", msg::Suspend, 0, 0, 0, 1, kGapi, 0, kNone, kNone, 0, 0},
    {"wheel goes to the default", msg::MouseWheel, sys::MakeWheelParam(120), 0, 1, 1, kGapi, kDefault, kNone, kNone, 1,
     0},
    {"unknown message", 0x0300, 0, 0, 1, 1, kGapi, kDefault, kNone, kNone, 1, 0},
};

class WindowProcTest : public PlatformTest {
protected:
    WindowProcTest() {
        // Makes 99 count as a window of the application, which is what separates the "own box"
        // rows from those whose lParam is 0.
        windows.ownedWindows.insert(kOwnedBox);
        windows.defWindowProcResult = kDefault;
        app.descriptor = TestDescriptor();
        app.window = kMain;
        // The recorder's default of 1 would make the first RenderFrame fail; 0 lets every paint
        // succeed.
        app.failRenderOnCall = 0;
    }
    // Its calls go to its own log, apart from windows.calls, so the table checks the order within
    // each list but not between the two.
    RecordingApp app;
};

TEST_F(WindowProcTest, EachMessageReachesItsOperation) {
    for (const MessageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both logs grow with each call, so they are emptied before every row; otherwise a row
        // would also see the calls of earlier ones.
        app.ownLog.clear();
        windows.calls.clear();
        app.active = c.activeBefore;
        app.paintAllowed = c.paintAllowed;
        app.descriptor.flags = c.flags;
        // The "deactivate, suspending" row leaves this at 1, and the row after it expects 0.
        app.suspendRequested = 0;

        // This has to come first, since the checks below read what the call left behind. They are
        // EXPECTs, so one failing row reports all its mismatches and the loop goes on.
        EXPECT_EQ(app.WindowProc(kMain, c.message, c.wParam, c.lParam), c.result);
        EXPECT_EQ(app.Calls(), c.appCalls);
        EXPECT_EQ(windows.calls, c.windowCalls);
        EXPECT_EQ(app.active, c.activeAfter);
        EXPECT_EQ(app.suspendRequested, c.suspendRequestedAfter);
    }
}

TEST_F(WindowProcTest, PaintWithNothingToUpdateFillsNothing) {
    // Inactive with the UseGapi flag from TestDescriptor is the state in which the table's paint
    // row fills the window with the frame colour.
    app.active = 0;
    app.paintAllowed = 1;
    windows.hasUpdateRect = false;
    app.WindowProc(kMain, msg::Paint, 0, 0);
    // Shows that the procedure did ask for the update area, so the empty fill list comes from the
    // answer and not from a skipped paint.
    EXPECT_EQ(windows.updateRectQueries, 1);
    EXPECT_TRUE(windows.frameColourFills.empty());
}

TEST_F(WindowProcTest, ProcedureForwardsFromCreationOn) {
    // Before the window is created no application is known and the default procedure answers.
    windowApplication = nullptr;
    EXPECT_EQ(MainWndProc(kMain, msg::Close, 0, 0), kDefault);
    // The creation message carries the application inside these parameters, and its lParam is
    // their address, so they must live through the call.
    sys::CreateParams params{&app};
    EXPECT_EQ(MainWndProc(kMain, msg::Create, 0, reinterpret_cast<int64_t>(&params)), 0);
    EXPECT_EQ(windowApplication, &app);
    // The answer 1 instead of 77 proves that the message now reaches the application's own
    // procedure.
    EXPECT_EQ(MainWndProc(kMain, msg::EraseBackground, 0, 0), 1);
}

// The suspend message and reactivation hand the hardware keys and the display to the library and
// back.
TEST_F(WindowProcTest, SuspendAndResumeReachTheLibrary) {
    ASSERT_TRUE(app.gapiDisplay.Open(kMain));
    app.active = 1;
    app.WindowProc(kMain, msg::Suspend, 0, 0);
    EXPECT_EQ(frameBuffer.calls.closeInput, 1);
    EXPECT_EQ(frameBuffer.calls.suspend, 1);

    // The suspend above cleared the active flag, so this activation takes the path that resumes.
    app.WindowProc(kMain, msg::Activate, sys::activation::Active, 0);
    EXPECT_EQ(frameBuffer.calls.openInput, 1);
    EXPECT_EQ(frameBuffer.calls.resume, 1);

    // Activation while already active changes nothing below.
    app.WindowProc(kMain, msg::Activate, sys::activation::Active, 0);
    // The counts are totals for the test, so staying at 1 means that the second activation added
    // nothing.
    EXPECT_EQ(frameBuffer.calls.openInput, 1);
    EXPECT_EQ(frameBuffer.calls.resume, 1);
}

// A suspend that arrives after minimising has already cleared the active flag does nothing.
TEST_F(WindowProcTest, SuspendAfterMinimiseDoesNothing) {
    ASSERT_TRUE(app.gapiDisplay.Open(kMain));
    app.active = 1;
    app.WindowProc(kMain, msg::Size, sys::sizeKind::Minimized, 0);
    // The rest of the test means something only if minimising really cleared the flag, so it stops
    // here otherwise.
    ASSERT_EQ(app.active, 0u);
    // Drops the message posted by minimising, so that an empty list below speaks for the suspend
    // alone.
    windows.calls.clear();
    app.WindowProc(kMain, msg::Suspend, 0, 0);
    EXPECT_TRUE(windows.calls.empty());
    // These counts are not cleared in between, so the zeros cover the minimising as well as the
    // suspend.
    EXPECT_EQ(frameBuffer.calls.suspend, 0);
    EXPECT_EQ(frameBuffer.calls.closeInput, 0);
}

}  // namespace
