// The framework's run: start-up and shut-down order, the single-instance rule, the choice of the
// display back end, the error box, and the idle loop.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/platform_fixture.h"

namespace {

using Strings = std::vector<std::string>;
namespace msg = sys::msg;

class RunTest : public PlatformTest {
protected:
    // The app writes its calls into the same list as the fake window system, with an "app:"
    // prefix, so one expected list can prove the order of calls across both.
    RunTest() { app.log = &windows.calls; }

    // The calls of `lines` that start with one of the prefixes, in order.
    static Strings Only(const Strings& lines, const Strings& prefixes) {
        Strings kept;
        for (const std::string& line : lines)
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }

    // Filled only through its hooks and counters. Tests that need a clean error text and call list
    // for each case make their own app instead.
    RecordingApp app;
    AppDescriptor descriptor = TestDescriptor();
};

// One complete run is compared with a single merged call list. What that list does not hold, the
// closing of the library and the error boxes, is placed by the snapshots taken at each app call.
TEST_F(RunTest, StartUpAndShutDownInOrder) {
    struct Snapshot {
        // Counts as they stood when an app call was noted. They show whether a closing or a box
        // came before or after that call, which the final totals could not.
        int closeDisplay, closeInput, boxes;
    };
    std::vector<std::pair<std::string, Snapshot>> snapshots;
    // The hook gets the bare name, "Exit" and not "app:Exit", so the lookups below use bare names.
    app.onCall = [&](const std::string& what) {
        snapshots.push_back(
            {what,
             {frameBuffer.calls.closeDisplay, frameBuffer.calls.closeInput, static_cast<int>(boxes.shown.size())}});
    };
    // An error set as late as Exit must still reach the player. Code 0 adds no code line, so the
    // box holds exactly this text.
    app.onExit = [&] { app.SetError("Late failure.", 0); };
    // The second frame fails and that ends the loop, which is why RenderFrame stands twice in the
    // expected list. Run still returns kOk: a failed frame is a normal way out of the loop.
    app.failRenderOnCall = 2;

    EXPECT_EQ(app.Run(descriptor), kOk);

    // The search for a running instance comes even before Init, and the class is registered before
    // the window is created. Full screen is switched off after Exit but before Shutdown, while
    // window 7 still exists.
    const Strings expected = {
        "FindWindow Test Game WndCls|Test Game",
        "app:Init",
        "RegisterWindowClass Test Game WndCls",
        "CreateMainWindow Test Game WndCls|Test Game",
        "SetFocus 7",
        "ShowWindow 7 Show",
        "UpdateWindow 7",
        "SetShellFullScreen 7 on",
        "MoveWindow 7 0 0 480 640",
        "app:Start",
        "app:RenderFrame",
        "app:RenderFrame",
        "app:Exit",
        "SetShellFullScreen 7 off",
        "app:Shutdown",
        "DestroyWindow 7",
        "app:OnDestroy",
    };
    EXPECT_EQ(windows.calls, expected);

    // The display is shut down between Exit and Shutdown; the error box comes after Shutdown and
    // before the window goes.
    auto at = [&](const std::string& what) {
        // Returns the first snapshot of that name. RenderFrame is noted twice, so only names that
        // occur once in the run are asked for here.
        for (const auto& [name, snapshot] : snapshots)
            if (name == what) return snapshot;
        // A call that never happened fails the test by name and gives zero counts, so the checks
        // that follow can still run.
        ADD_FAILURE() << what;
        return Snapshot{};
    };
    // Exit still has the display open, and Shutdown finds display and input closed. The box count
    // goes from 0 at Shutdown to 1 at OnDestroy, which puts the box between the two.
    EXPECT_EQ(at("Exit").closeDisplay, 0);
    EXPECT_EQ(at("Shutdown").closeDisplay, 1);
    EXPECT_EQ(at("Shutdown").closeInput, 1);
    EXPECT_EQ(at("Shutdown").boxes, 0);
    EXPECT_EQ(at("OnDestroy").boxes, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Late failure.");

    // The library, in the order the framework uses it.
    EXPECT_EQ(frameBuffer.calls.openInput, 1);
    EXPECT_EQ(frameBuffer.calls.openDisplay, 1);
    EXPECT_EQ(frameBuffer.openedWindow, 7u);
    EXPECT_EQ(frameBuffer.openFlags, sys::kOpenFullScreen);
    EXPECT_EQ(frameBuffer.defaultKeysAsked, sys::kNormalKeys);
    // The window id is cleared by the end of the run, although it was 7 while the display was
    // open.
    EXPECT_EQ(app.window, sys::kNoWindow);
    EXPECT_EQ(windowApplication, &app);
}

// Finding another instance is not an error: Run returns kOk, having only brought window 42 to the
// front. No class is registered and the app is not initialised.
TEST_F(RunTest, SecondInstanceBringsTheFirstForward) {
    windows.findWindowAnswer = 42;
    EXPECT_EQ(app.Run(descriptor), kOk);
    EXPECT_EQ(windows.foregroundWindows, (std::vector<sys::WindowId>{42}));
    EXPECT_TRUE(app.Calls().empty());  // Init never ran
    EXPECT_EQ(windows.CountCalls("RegisterWindowClass"), 0);
}

// The descriptor is checked before anything else, even before the search for another instance, so
// the window system's call list stays empty. The reason is left in errorText only.
TEST_F(RunTest, MissingInstanceOrTitleIsRefusedSilently) {
    AppDescriptor noInstance = descriptor, noTitle = descriptor;
    noInstance.instance = nullptr;
    noTitle.title = nullptr;
    for (const AppDescriptor& d : {noInstance, noTitle}) {
        EXPECT_EQ(app.Run(d), kFail);
        EXPECT_STREQ(app.errorText, "Invalid configuration.");
    }
    EXPECT_STREQ(app.windowClassName, "");
    EXPECT_TRUE(windows.calls.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

// Failures before the display exists end the run without a box.
TEST_F(RunTest, EarlyFailuresEndWithoutABox) {
    // Each row makes exactly one step fail. As the steps run in the order init, register, create,
    // every row gets one step further than the row before.
    struct Case {
        const char* name;
        bool initFails, registerFails, createFails;
        const char* error;
    };
    const Case cases[] = {
        {"init", true, false, false, ""},
        {"register", false, true, false, "Could not register main window class."},
        {"create", false, false, true, "Could not create main window."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case, so that the error text and the call list hold nothing from the
        // previous row.
        RecordingApp fresh;
        // A failing Init hands its own result through Run, kOutOfMemory rather than the general
        // kFail, and the error text stays empty because the hook sets none.
        fresh.onInit = [&] { return c.initFails ? kOutOfMemory : kOk; };
        windows.registerSucceeds = !c.registerFails;
        // kNoWindow as the next id is how the fake window system reports that creation failed.
        windows.nextWindowId = c.createFails ? sys::kNoWindow : 7;
        EXPECT_EQ(fresh.Run(descriptor), c.initFails ? kOutOfMemory : kFail);
        EXPECT_STREQ(fresh.errorText, c.error);
        // Shutdown is not called on any of these paths. What Init set up before such a failure is
        // not released through that call.
        EXPECT_EQ(fresh.Calls(), Strings{"Init"});
        EXPECT_TRUE(boxes.shown.empty());
    }
}

// The mode is judged after the window exists, so unlike the earlier failures this one has an owner
// for its box, and the run goes through Shutdown and the window's destruction. Exit is left out
// along with Start.
TEST_F(RunTest, DisplayModeNotSetShowsTheErrorBox) {
    descriptor.displayMode = 0;
    EXPECT_EQ(app.Run(descriptor), kFail);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Display mode not set.\nError code=0x80004005.");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].owner, 7u);
    EXPECT_EQ(boxes.shown[0].style, sys::mb::IconHand | sys::mb::SetForeground);
    EXPECT_EQ(app.Calls(), (Strings{"Init", "Shutdown", "OnDestroy"}));  // Start never ran
    EXPECT_EQ(windows.destroyed, (std::vector<sys::WindowId>{7}));
}

// A failed Start skips the frames but not the closing calls: Exit runs even though Start did not
// succeed, so an Exit must cope with a half-finished Start. Run reports kOk here, not Start's
// result.
TEST_F(RunTest, StartFailureStillShutsDown) {
    app.onStart = [] { return kFail; };
    EXPECT_EQ(app.Run(descriptor), kOk);
    EXPECT_EQ(app.Calls(), (Strings{"Init", "Start", "Exit", "Shutdown", "OnDestroy"}));
}

TEST_F(RunTest, QuitMessageEndsTheLoopAndMessagesAreDispatched) {
    // 0 turns the failing frame off, leaving the Quit message as what ends the loop.
    app.failRenderOnCall = 0;
    windows.Inject(msg::KeyDown, 65, 0, 7);
    windows.Inject(msg::Quit, 0, 0, sys::kNoWindow);
    windows.Inject(msg::KeyDown, 66, 0, 7);  // never reached
    EXPECT_EQ(app.Run(descriptor), kOk);
    // No RenderFrame appears: waiting messages are taken before an idle turn, and Quit is already
    // in the queue. Only key 65 is translated; Quit itself is not, and key 66 lies behind it.
    EXPECT_EQ(app.Calls(), (Strings{"Init", "Start", "OnKeyDown 65", "Exit", "Shutdown", "OnDestroy"}));
    ASSERT_EQ(windows.translated.size(), 1u);
    EXPECT_EQ(windows.translated[0].wParam, 65u);
}

// Notes the device's rotation when the window's creation message arrives.
class CreateWatchingApp : public RecordingApp {
public:
    sys::ScreenRotation atCreate = sys::ScreenRotation::Upright;
    // The creation message arrives while the window is being made, well before Start, so it is the
    // earliest point where a window could depend on the rotation. The message is then passed on,
    // so the run goes as with a plain RecordingApp.
    int64_t WindowProc(sys::WindowId w, uint32_t message, uint64_t wParam, int64_t lParam) override {
        if (message == msg::Create) atCreate = sys::TheDevice().Rotation();
        return RecordingApp::WindowProc(w, message, wParam, lParam);
    }
};

// What the framework tells the device about the picture's turn, by road and mode.
TEST_F(RunTest, DeviceLearnsTheRotationBeforeTheWindowOpens) {
    // The rotation is read twice, at creation and in Start, because the two differ on the bitmap
    // road: the last row creates the window at Rotate90 and has been put upright by Start.
    struct Case {
        uint32_t mode;
        bool forceGdi;
        sys::ScreenRotation atCreate, atStart;
        uint32_t modeAtStart;
    };
    using R = sys::ScreenRotation;
    const Case cases[] = {
        {DisplayMode::Upright, false, R::Upright, R::Upright, DisplayMode::Upright},
        {DisplayMode::Rotate90, false, R::Rotate90, R::Rotate90, DisplayMode::Rotate90},
        {DisplayMode::Rotate270, false, R::Rotate270, R::Rotate270, DisplayMode::Rotate270},
        {DisplayMode::Rotate180, false, R::Rotate180, R::Rotate180, DisplayMode::Rotate180},
        // The bitmap buffer is shown unturned: the mode is forced upright there.
        {DisplayMode::Rotate90, true, R::Rotate90, R::Upright, DisplayMode::Upright},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteEngineKey({{"forcegdi", c.forceGdi ? 1u : 0u}});
        // The device is shared by the cases. Without this reset the rotation left by one row could
        // hide that the next row never set its own.
        sys::TheDevice().SetRotation(R::Upright);
        CreateWatchingApp watching;
        R atStart = R::Upright;
        uint32_t modeAtStart = 0;
        watching.onStart = [&] {
            atStart = sys::TheDevice().Rotation();
            // Read from the app's own descriptor, since that is where the framework changes the
            // mode; the descriptor handed to Run keeps what the caller wrote.
            modeAtStart = watching.descriptor.displayMode;
            return kOk;
        };
        AppDescriptor d = descriptor;
        d.displayMode = c.mode;
        EXPECT_EQ(watching.Run(d), kOk);
        EXPECT_EQ(watching.atCreate, c.atCreate);
        EXPECT_EQ(atStart, c.atStart);
        EXPECT_EQ(modeAtStart, c.modeAtStart);
    }
}

// A change of mode while the direct display runs is passed on to the device.
TEST_F(RunTest, LaterModeChangeReachesTheDevice) {
    // Asked for in Start because the display is open by then. On the bitmap road the same request
    // fails, as the next test shows.
    app.onStart = [&] { return app.SetDisplayMode(DisplayMode::Rotate270); };
    EXPECT_EQ(app.Run(descriptor), kOk);
    EXPECT_EQ(sys::TheDevice().Rotation(), sys::ScreenRotation::Rotate270);
}

// Which back end the display set-up ends on, and what the player is told on the way.
TEST_F(RunTest, DisplayRoadFollowsRegistryAndLibrary) {
    // A null box means no box may appear, an empty string means one must appear with its text left
    // unchecked, and other text is compared in full. forceGdi has three states, so that a missing
    // key and a key holding 0 are both seen to lead to the library.
    struct Case {
        const char* name;
        int forceGdi;  // -1: no key
        bool libraryAvailable;
        int openResult;
        bool is565;
        bool direct;
        const char* box;
        const char* caption;
    };
    const Case cases[] = {
        {"library", -1, true, 1, true, true, nullptr, nullptr},
        {"key without forcegdi", 0, true, 1, true, true, nullptr, nullptr},
        {"forcegdi", 1, true, 1, true, false, nullptr, nullptr},
        {"no library", -1, false, 1, true, false, nullptr, nullptr},
        {"open fails", -1, true, 0, true, false, "", ""},  // the last error's box (its own test)
        {"not 565", -1, true, 1, false, false, "This application only supports 16 bit 565 color devices.", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A registry of its own for each case keeps the key written by one row from reaching a
        // later row that expects none.
        sys::MemoryRegistry caseRegistry;
        sys::ScopedService<sys::Registry> useCaseRegistry(caseRegistry);
        if (c.forceGdi >= 0) {
            ASSERT_TRUE(caseRegistry.CreateKey(sys::RegistryRoot::LocalMachine, kEngineKey));
            ASSERT_TRUE(caseRegistry.WriteDword(sys::RegistryRoot::LocalMachine, kEngineKey, "forcegdi",
                                                static_cast<uint32_t>(c.forceGdi)));
        }
        frameBuffer.SetInstalled(c.libraryAvailable);
        frameBuffer.openDisplayResult = c.openResult;
        frameBuffer.properties.ffFormat = c.is565 ? sys::displayFormat::Direct565 : sys::displayFormat::Direct555;
        // The fakes belong to the fixture and outlive a case, so their counts and lists are
        // cleared before each run; the checks below count from zero.
        frameBuffer.calls = {};
        boxes.shown.clear();
        bitmaps.creates.clear();

        RecordingApp fresh;
        uint32_t flagsAtStart = 0;
        Result modeChange = kOk;
        bool directAtStart = false;
        fresh.onStart = [&] {
            flagsAtStart = fresh.descriptor.flags;
            directAtStart = fresh.gapiDisplay.open != 0;
            // A change of mode is tried on both roads: it succeeds on the direct display and gives
            // kFail on the bitmap buffer, which is shown unturned.
            modeChange = fresh.SetDisplayMode(DisplayMode::Rotate90);
            return kOk;
        };
        AppDescriptor d = descriptor;
        d.screenWidth = 320;  // the bitmap buffer replaces it with the device size
        d.screenHeight = 200;
        EXPECT_EQ(fresh.Run(d), kOk);

        EXPECT_EQ(directAtStart, c.direct);
        // Exactly one of the two flags is set by the time Start runs. UseGapi is taken away when
        // the set-up falls back to the bitmap buffer.
        EXPECT_EQ((flagsAtStart & AppFlag::UseGapi) != 0, c.direct);
        EXPECT_EQ((flagsAtStart & AppFlag::GdiBufferReady) != 0, !c.direct);
        EXPECT_EQ(modeChange, c.direct ? kOk : kFail);
        if (c.direct) {
            EXPECT_TRUE(bitmaps.creates.empty());
        } else {
            ASSERT_EQ(bitmaps.creates.size(), 1u);
            EXPECT_EQ(bitmaps.creates[0].width, 480);
            EXPECT_EQ(bitmaps.creates[0].height, 640);
            EXPECT_EQ(bitmaps.creates[0].bpp, 16);
            EXPECT_EQ(fresh.descriptor.screenWidth, 480);
            EXPECT_EQ(fresh.descriptor.screenHeight, 640);
        }
        // With forcegdi set the library's display is not even tried, unlike the rows that fall
        // back after a failed attempt.
        if (c.forceGdi == 1) {
            EXPECT_EQ(frameBuffer.calls.openDisplay, 0);
        }
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            if (c.box[0] != '\0') {
                EXPECT_EQ(boxes.shown[0].text, c.box);
                EXPECT_EQ(boxes.shown[0].caption, c.caption);
            }
        }
        // The GDI buffer is gone after the run; the library's display is closed if it was opened.
        EXPECT_EQ(bitmaps.LiveBuffers(), 0);
        if (c.direct) {
            EXPECT_EQ(frameBuffer.calls.closeDisplay, 1);
        }
    }
}

// A depth of 24 makes the creation of the buffer fail, and no road is left to fall back on, so Run
// returns kFail. The text carries its own line break and the code line begins with another, hence
// the blank line in the box.
TEST_F(RunTest, BitmapBufferFailureIsReportedAtTheEnd) {
    descriptor.flags = 0;
    descriptor.gdiDepth = 24;
    EXPECT_EQ(app.Run(descriptor), kFail);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Could not create GDI buffer.\n\nError code=0x80004005.");
    EXPECT_EQ((app.descriptor.flags & AppFlag::GdiBufferReady), 0u);
}

// ---- the idle turn ----------------------------------------------------------------------------

class FrameStepTest : public PlatformTest {
protected:
    // Sets by hand the state that Run would have reached, an active app with window 7 and a filled
    // descriptor, so that single steps and Present can be called without a run.
    FrameStepTest() {
        app.descriptor = TestDescriptor();
        app.window = 7;
        app.active = 1;
        app.failRenderOnCall = 0;
    }
    int Renders() const { return app.renders; }
    RecordingApp app;
};

TEST_F(FrameStepTest, SkippedFramesAreNotDrawn) {
    // A count of 0 is refused. With 3, three steps return kOk without drawing and the fourth
    // draws.
    EXPECT_EQ(app.SkipFrames(0), kFail);
    EXPECT_EQ(app.SkipFrames(3), kOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(app.FrameStep(), kOk);
    EXPECT_EQ(Renders(), 0);
    EXPECT_EQ(app.paintAllowed, 1u);  // a skipped step still counts as the first one
    app.FrameStep();
    EXPECT_EQ(Renders(), 1);
}

TEST_F(FrameStepTest, InactiveStepsWaitForInput) {
    app.active = 0;
    app.FrameStep();
    app.FrameStep();
    // An inactive step waits for input for up to 250 instead of drawing, so the loop does not spin
    // in the background.
    EXPECT_EQ(windows.waits, (std::vector<uint32_t>{250, 250}));
    EXPECT_EQ(Renders(), 0);
    EXPECT_EQ(app.paintAllowed, 1u);
    EXPECT_EQ(windows.frameWaits, 0) << "an inactive step has waited already";

    app.descriptor.runWhileInactive = 1;
    app.FrameStep();
    // With runWhileInactive the step draws and adds no wait: the count stays at the two from
    // before.
    EXPECT_EQ(windows.waits.size(), 2u);
    EXPECT_EQ(Renders(), 1);
}

// Every active step, a skipped one too, lets the window system keep the loop to the display.
TEST_F(FrameStepTest, ActiveStepsEndWithTheWaitForTheNextFrame) {
    app.FrameStep();
    EXPECT_EQ(windows.frameWaits, 1);
    app.SkipFrames(1);
    app.FrameStep();
    EXPECT_EQ(windows.frameWaits, 2);
    EXPECT_TRUE(windows.waits.empty());
}

// The message says whether the player chose Minimise: only that sends a window to its icon.
TEST_F(FrameStepTest, SuspendRequestPostsTheSuspendMessageOnce) {
    app.RequestSuspend();
    app.FrameStep();
    app.FrameStep();
    app.RequestMinimize();
    app.FrameStep();
    app.RequestSuspend();
    app.FrameStep();
    // Four steps give three messages, since the second step had no new request. So posted[1] comes
    // from the third step, and posted[2] from the fourth shows that the Minimise choice was
    // cleared once sent.
    ASSERT_EQ(windows.posted.size(), 3u);
    EXPECT_EQ(windows.posted[0].window, 7u);
    EXPECT_EQ(windows.posted[0].id, msg::Suspend);
    EXPECT_EQ(windows.posted[0].wParam, sys::suspendKind::Background);
    EXPECT_EQ(windows.posted[1].wParam, sys::suspendKind::Minimize);
    EXPECT_EQ(windows.posted[2].wParam, sys::suspendKind::Background) << "a minimise is asked for once";
}

// Only a step that succeeds allows painting. A skipped step sets paintAllowed, but one whose frame
// fails returns the failure and leaves it at 0.
TEST_F(FrameStepTest, FailedFrameIsReturnedAndPaintStaysOff) {
    app.failRenderOnCall = 1;
    EXPECT_EQ(app.FrameStep(), kFail);
    EXPECT_EQ(app.paintAllowed, 0u);
}

// ---- error texts ------------------------------------------------------------------------------

TEST(SetErrorTest, TextsAreKeptCutAndNumbered) {
    const std::string long300(300, 'x');
    const std::string long255(255, 'y');
    struct Case {
        const char* text;
        uint32_t code;
        Result result;
        std::string expected;
    };
    // At most 259 characters are kept, counted over text and code line together: 300 x's are cut
    // to 259, and 255 y's leave room for four more, the line break and "Err". Codes are written in
    // hex without padding, 0x1f. A null text gives kFail and a fixed text, and its code 5 is not
    // shown.
    const Case cases[] = {
        {"Could not create main window.", 0, kOk, "Could not create main window."},
        {"Display mode not set.", 0x80004005u, kOk, "Display mode not set.\nError code=0x80004005."},
        {"Code.", 0x1f, kOk, "Code.\nError code=0x1f."},
        {nullptr, 5, kFail, "Invalid error code description."},
        {long300.c_str(), 0, kOk, std::string(259, 'x')},
        {long255.c_str(), 0x80004005u, kOk, long255 + "\nErr"},
        {"", 0, kOk, ""},
    };
    for (const Case& c : cases) {
        RecordingApp app;
        // Filled with z's beforehand, so that a text without its end mark, or an empty text that
        // was never written, would show up in the comparison.
        std::memset(app.errorText, 'z', sizeof app.errorText);
        EXPECT_EQ(app.SetError(c.text, c.code), c.result);
        EXPECT_EQ(std::string(app.errorText), c.expected);
    }
}

// ---- presenting -------------------------------------------------------------------------------

TEST_F(FrameStepTest, PresentNeedsAnActiveWindow) {
    uint16_t pixels[480 * 640] = {};
    app.active = 0;
    // Without an active window neither road is touched, and the result is kAlreadyPresent rather
    // than kFail, so callers can tell this from a real failure.
    EXPECT_EQ(app.Present(pixels, -1, -1, -1, -1, 0, nullptr), kAlreadyPresent);
    EXPECT_EQ(frameBuffer.calls.beginDraw, 0);
    EXPECT_TRUE(bitmaps.presents.empty());
}

TEST_F(FrameStepTest, PresentOnTheBitmapRoadShowsTheWholeBuffer) {
    // A created buffer is what sends Present down the bitmap road. There the null pixels, the 10
    // by 10 rectangle and the Flip flag make no difference: all 480 by 640 pixels are shown from
    // the corner.
    ASSERT_TRUE(app.gdiBuffer.Create(7, 480, 640, 16));
    EXPECT_EQ(app.Present(nullptr, 5, 5, 10, 10, PresentFlag::Flip, nullptr), kOk);
    ASSERT_EQ(bitmaps.presents.size(), 1u);
    EXPECT_EQ(bitmaps.presents[0].window, 7u);
    EXPECT_EQ(bitmaps.presents[0].x, 0);
    EXPECT_EQ(bitmaps.presents[0].width, 480);
    EXPECT_EQ(bitmaps.presents[0].height, 640);

    // Two separate causes of failure, the client rectangle and the copy itself. The first is put
    // right before the second is set, so each kFail has a single cause.
    windows.clientRectSucceeds = false;
    EXPECT_EQ(app.Present(nullptr, -1, -1, -1, -1, 0, nullptr), kFail);
    windows.clientRectSucceeds = true;
    bitmaps.presentSucceeds = false;
    EXPECT_EQ(app.Present(nullptr, -1, -1, -1, -1, 0, nullptr), kFail);
}

// Without flags, the modes whose picture lies the other way round get the flip.
TEST_F(FrameStepTest, PresentFlipsForTheReversedModes) {
    const struct {
        uint32_t mode;
        uint32_t flags;
        bool flipped;
    } cases[] = {
        {DisplayMode::Rotate90, 0, false},
        {DisplayMode::Rotate270, 0, true},
        {DisplayMode::Rotate180, 0, true},
        {DisplayMode::Rotate270, PresentFlag::NoCompare, false},
    };
    frameBuffer.SetAcross(4, 6);  // a 6 by 4 picture on a turned 4 by 6 frame buffer
    ASSERT_TRUE(app.gapiDisplay.Open(7));
    std::vector<uint16_t> pixels(24);
    // Numbered from 1, so picture pixel (0, 0) is the only 1 and finding it tells which way the
    // picture was laid.
    for (int i = 0; i < 24; ++i) pixels[i] = static_cast<uint16_t>(i + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        app.descriptor.displayMode = c.mode;
        app.descriptor.screenWidth = 6;
        app.descriptor.screenHeight = 4;
        EXPECT_EQ(app.Present(pixels.data(), -1, -1, -1, -1, c.flags, nullptr), kOk);
        // Picture pixel (0, 0) lands at frame (0, 5) unflipped, at frame (3, 0) flipped.
        EXPECT_EQ(frameBuffer.Pixel(c.flipped ? 3 : 0, c.flipped ? 0 : 5), 1);
    }
    // When the library hands out no frame memory, Present reports kFail.
    frameBuffer.beginDrawReturnsNull = true;
    EXPECT_EQ(app.Present(pixels.data(), -1, -1, -1, -1, 0, nullptr), kFail);
}

}  // namespace
