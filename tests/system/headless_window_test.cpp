#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/system/bitmap_buffer.h"
#include "engine/system/clock.h"
#include "engine/system/device.h"
#include "engine/system/frame_buffer.h"
#include "engine/system/message_box.h"
#include "engine/system/paths.h"
#include "engine/system/run_options.h"
#include "engine/system/sdl/sdl_window.h"
#include "engine/system/sdl/x11_window_watch.h"
#include "engine/system/single_instance.h"
#include "engine/system/window.h"
#include "temp_folder.h"
#include "tests/support/file_size_limit.h"

// Scripted headless runs through the real window, presenters and message boxes: the road an
// end-to-end run takes, on SDL's dummy driver.
namespace sys {
namespace {

std::vector<Message> sent;  // what reached the window procedure directly
void* createParam = nullptr;

int64_t RecordingProcedure(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    sent.push_back({window, message, wParam, lParam});
    if (message == msg::Create) createParam = reinterpret_cast<const CreateParams*>(lParam)->param;
    return 0;
}

std::vector<Message> Drain(WindowSystem& windows, WindowId window) {
    std::vector<Message> messages;
    Message message;
    while (windows.PeekMessage(message, window)) messages.push_back(message);
    return messages;
}

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;

// The colour at a point of a capture, 8 bits per channel cut to the 565 precision.
uint32_t CapturedColour(const std::string& path, int x, int y, int& width, int& height) {
    SDL_Surface* shot = SDL_LoadBMP(path.c_str());
    if (shot == nullptr) return 0xFFFFFFFF;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(shot);
    if (pixels == nullptr) return 0xFFFFFFFF;
    width = pixels->w;
    height = pixels->h;
    const uint32_t colour = static_cast<const uint32_t*>(pixels->pixels)[y * (pixels->pitch / 4) + x] & 0xF8F8F8;
    SDL_FreeSurface(pixels);
    return colour;
}

class HeadlessWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SetProgramFolderForTesting(folder.Path());
    }
    void TearDown() override {
        std::string error;
        ApplyRunOptions(RunOptions{}, error);
        TheDevice().SetRotation(ScreenRotation::Upright);
        SetProgramFolderForTesting("");
    }
    // A 64 by 96 device turned by rotation, run headless on the script with its captures in shots,
    // and its main window of that class and title: the window, or kNoWindow when
    // it could not open. The names stay alive as the window system keeps them.
    WindowId OpenScriptedWindow(ScreenRotation rotation, const char* className, const char* name,
                                const std::string& script, const std::string& shots) {
        const std::string scriptPath = folder.Path() + name + ".txt";
        std::ofstream(scriptPath) << script;
        RunOptions options;
        options.headless = true;
        options.fixedStep = true;
        options.deviceWidth = 64;
        options.deviceHeight = 96;
        options.scriptPath = scriptPath;
        options.captureFolder = shots;
        std::string error;
        if (!ApplyRunOptions(options, error)) {
            ADD_FAILURE() << error;
            return kNoWindow;
        }
        TheDevice().SetRotation(rotation);
        WindowSystem& windows = WindowSystem::Real();
        WindowClass windowClass;
        windowClass.name = className;
        windowClass.procedure = RecordingProcedure;
        windows.RegisterWindowClass(windowClass);
        return windows.CreateMainWindow(className, name, nullptr);
    }
    TempFolder folder;
};

TEST_F(HeadlessWindowTest, ScriptedRunReachesTheWindowTurnedForTheDevice) {
    const std::string scriptPath = folder.Path() + "run.txt";
    std::ofstream(scriptPath) << "key 37\n"  // left: down at frame 0, up at frame 1
                                 "at 1\n"
                                 "tap 10 20\n"  // press at frame 1, release at frame 2
                                 "capture\n"
                                 "answer no\n"
                                 "at 2\n"
                                 "text \xE9\n";
    RunOptions options;
    options.headless = true;
    options.fixedStep = true;
    options.frames = 3;
    options.deviceWidth = 64;
    options.deviceHeight = 96;
    options.scriptPath = scriptPath;
    options.captureFolder = folder.Path() + "shots";
    std::string error;
    ASSERT_TRUE(ApplyRunOptions(options, error)) << error;
    TheDevice().SetRotation(ScreenRotation::Rotate90);  // the picture is 96 by 64

    WindowSystem& windows = WindowSystem::Real();
    WindowClass windowClass;
    windowClass.name = "Test WndCls";
    windowClass.procedure = RecordingProcedure;
    ASSERT_TRUE(windows.RegisterWindowClass(windowClass));
    int marker = 0;
    sent.clear();
    const WindowId main = windows.CreateMainWindow("Test WndCls", "Test", &marker);
    ASSERT_NE(main, kNoWindow);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, msg::Create);
    EXPECT_EQ(createParam, &marker);
    EXPECT_EQ(windows.FindWindow("Test WndCls", "Test"), main) << "the lock file names this instance";
    EXPECT_EQ(windows.GetActiveWindow(), main);
    WindowRect client;
    ASSERT_TRUE(windows.GetClientRect(main, client));
    EXPECT_EQ(client.right, 96);
    EXPECT_EQ(client.bottom, 64);
    EXPECT_EQ(windows.GetSystemMetric(SystemMetric::ScreenWidth), 64);

    // Before frame 0: the focus and the script's frame-0 key, turned for the device.
    std::vector<Message> got = Drain(windows, main);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, msg::Activate);
    EXPECT_EQ(got[0].wParam, activation::Active);
    EXPECT_EQ(got[1].id, msg::KeyDown);
    EXPECT_EQ(got[1].wParam, 40u);

    const FrameBufferLibrary* library = LoadFrameBufferLibrary();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->OpenDisplay(main, kOpenFullScreen), 1);
    const DisplayProperties properties = library->GetDisplayProperties();
    EXPECT_EQ(properties.cxWidth, 64u);
    EXPECT_EQ(properties.cyHeight, 96u);
    EXPECT_EQ(properties.cbyPitch, 128);
    // The device's default keys: up, down, left, right, 193, 194, 195, 134.
    const KeyList keys = library->GetDefaultKeys(kNormalKeys);
    EXPECT_EQ((std::vector<int16_t>{keys.vkUp.vkCode, keys.vkDown.vkCode, keys.vkLeft.vkCode, keys.vkRight.vkCode,
                                    keys.vkA.vkCode, keys.vkB.vkCode, keys.vkC.vkCode, keys.vkStart.vkCode}),
              (std::vector<int16_t>{38, 40, 37, 39, 193, 194, 195, 134}));

    // Frame 0.
    library->BeginDraw();
    library->EndDraw();
    got = Drain(windows, main);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, msg::KeyUp);
    EXPECT_EQ(got[0].wParam, 40u);
    EXPECT_EQ(got[1].id, msg::LButtonDown);
    EXPECT_EQ(PointParamX(got[1].lParam), 20);
    EXPECT_EQ(PointParamY(got[1].lParam), 86);

    // Frame 1, captured: the left half of the picture red, the right half green, written into
    // the portrait frame the way the display's quarter turn lays it out.
    uint16_t* frame = static_cast<uint16_t*>(library->BeginDraw());
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) frame[(96 - 1 - x) * 64 + y] = x < 48 ? kRed : kGreen;
    }
    library->EndDraw();

    // The box takes the answer that came with frame 1 and hands the focus back afterwards.
    EXPECT_EQ(MessageBoxes::Real().Show(main, "Quit?", "Test", mb::YesNo), Answer::No);
    got = Drain(windows, main);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].id, msg::LButtonUp);
    EXPECT_EQ(got[1].id, msg::Char);
    EXPECT_EQ(got[1].wParam, 0xE9u);
    EXPECT_EQ(got[2].id, msg::Activate);
    EXPECT_EQ(got[2].wParam, activation::Inactive);
    EXPECT_TRUE(windows.IsChildOrOwned(static_cast<WindowId>(got[2].lParam), main));
    EXPECT_EQ(got[3].wParam, activation::Active);
    EXPECT_EQ(got[3].lParam, got[2].lParam);

    // Frame 2 is the last one allowed.
    library->BeginDraw();
    library->EndDraw();
    got = Drain(windows, main);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, msg::Quit);
    int64_t counter = 0;
    Clocks().QueryPerformanceCounter(counter);
    EXPECT_EQ(counter, 50'000) << "three frames of fixed-step time";

    const std::string shot = folder.Path() + "shots/frame-000001.bmp";
    int width = 0, height = 0;
    EXPECT_EQ(CapturedColour(shot, 10, 5, width, height), 0xF80000u);
    EXPECT_EQ(CapturedColour(shot, 90, 60, width, height), 0x00F800u);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 64);

    library->CloseDisplay();
    sent.clear();
    EXPECT_TRUE(windows.DestroyWindow(main));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, msg::Destroy);
    EXPECT_FALSE(std::filesystem::exists(InstanceLockPath(SaveFolder(), "Test WndCls")))
        << "the lock went with the window";
}

TEST_F(HeadlessWindowTest, BitmapBufferIsStretchedOverTheUprightPicture) {
    const std::string scriptPath = folder.Path() + "run.txt";
    std::ofstream(scriptPath) << "capture\nat 1\ncapture\n";
    RunOptions options;
    options.headless = true;
    options.deviceWidth = 64;
    options.deviceHeight = 96;
    options.scriptPath = scriptPath;
    options.captureFolder = folder.Path();
    std::string error;
    ASSERT_TRUE(ApplyRunOptions(options, error)) << error;

    WindowSystem& windows = WindowSystem::Real();
    WindowClass windowClass;
    windowClass.name = "Bitmap WndCls";
    windowClass.procedure = RecordingProcedure;
    ASSERT_TRUE(windows.RegisterWindowClass(windowClass));
    const WindowId main = windows.CreateMainWindow("Bitmap WndCls", "Bitmap", nullptr);
    ASSERT_NE(main, kNoWindow);

    // A 32-bit buffer of half the size: left half red, right half blue, stretched over 64 by 96.
    BitmapBuffers& bitmaps = BitmapBuffers::Real();
    EXPECT_EQ(bitmaps.Create(main, 32, 48, 24), nullptr);
    BitmapBuffer* half = bitmaps.Create(main, 32, 48, 32);
    ASSERT_NE(half, nullptr);
    uint32_t* pixels32 = static_cast<uint32_t*>(bitmaps.Pixels(half));
    for (int i = 0; i < 32 * 48; ++i) pixels32[i] = i % 32 < 16 ? 0xFF0000 : 0x0000FF;
    EXPECT_TRUE(bitmaps.Present(main, half, 0, 0, 32, 48));
    // A 16-bit buffer of the client's size is copied as it stands.
    BitmapBuffer* full = bitmaps.Create(main, 64, 96, 16);
    ASSERT_NE(full, nullptr);
    uint16_t* pixels16 = static_cast<uint16_t*>(bitmaps.Pixels(full));
    for (int i = 0; i < 64 * 96; ++i) pixels16[i] = i / 64 < 95 ? kGreen : kRed;
    EXPECT_TRUE(bitmaps.Present(main, full, 0, 0, 64, 96));

    int width = 0, height = 0;
    const std::string stretched = folder.Path() + "frame-000000.bmp";
    EXPECT_EQ(CapturedColour(stretched, 31, 95, width, height), 0xF80000u);
    EXPECT_EQ(CapturedColour(stretched, 32, 0, width, height), 0x0000F8u);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 96);
    const std::string copied = folder.Path() + "frame-000001.bmp";
    EXPECT_EQ(CapturedColour(copied, 0, 94, width, height), 0x00F800u);
    EXPECT_EQ(CapturedColour(copied, 63, 95, width, height), 0xF80000u);

    bitmaps.Release(half);
    bitmaps.Release(full);
    EXPECT_TRUE(windows.DestroyWindow(main));
}

// The whole picture of a capture as RGB 565 (the capture widens 565 to 8 bits per channel).
std::vector<uint16_t> CapturedPicture(const std::string& path) {
    std::vector<uint16_t> picture;
    SDL_Surface* shot = SDL_LoadBMP(path.c_str());
    if (shot == nullptr) return picture;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(shot);
    if (pixels == nullptr) return picture;
    for (int y = 0; y < pixels->h; ++y)
        for (int x = 0; x < pixels->w; ++x) {
            const uint32_t p = static_cast<const uint32_t*>(pixels->pixels)[y * (pixels->pitch / 4) + x];
            picture.push_back(
                static_cast<uint16_t>((((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F)));
        }
    SDL_FreeSurface(pixels);
    return picture;
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A capture is given its name only once it is written whole, so that whoever polls for it never
// reads half a picture; one whose write fails (cut short as on a full disk) leaves no file at its
// name and nothing beside it, and says so on stderr.
TEST_F(HeadlessWindowTest, ACaptureIsWholeUnderItsNameOrNotThere) {
    const std::string shots = folder.Path() + "shots/";
    const WindowId main =
        OpenScriptedWindow(ScreenRotation::Upright, "Whole WndCls", "Whole", "capture\nat 1\ncapture\n", shots);
    ASSERT_NE(main, kNoWindow);
    BitmapBuffers& bitmaps = BitmapBuffers::Real();
    BitmapBuffer* picture = bitmaps.Create(main, 64, 96, 16);
    ASSERT_NE(picture, nullptr);
    uint16_t* pixels = static_cast<uint16_t*>(bitmaps.Pixels(picture));
    for (int i = 0; i < 64 * 96; ++i) pixels[i] = i / 64 < 95 ? kGreen : kRed;
    EXPECT_TRUE(bitmaps.Present(main, picture, 0, 0, 64, 96));
    std::string told;
    {
        const ScopedFileSizeLimit limit(4096);  // a capture of 64 by 96 is some 24 KB
        ASSERT_TRUE(limit.Active());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(bitmaps.Present(main, picture, 0, 0, 64, 96));
        told = testing::internal::GetCapturedStderr();
    }
    bitmaps.Release(picture);
    EXPECT_TRUE(WindowSystem::Real().DestroyWindow(main));

    EXPECT_EQ(NamesIn(shots), std::vector<std::string>{"frame-000000.bmp"});
    EXPECT_NE(told.find("Could not write " + shots + "frame-000001.bmp"), std::string::npos) << told;
    int width = 0, height = 0;
    EXPECT_EQ(CapturedColour(shots + "frame-000000.bmp", 63, 95, width, height), 0xF80000u);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 96);
}

// A save folder on a file system that locks no folders: the game starts on its lock file alone, as
// before the folder was locked, and says so, on stderr at once and in the log, which begins later.
TEST_F(HeadlessWindowTest, WhereTheSaveFolderCannotBeLockedTheWindowOpensOnTheLockFileAndSaysSo) {
    const std::string logPath = folder.Path() + "log.txt";
    ASSERT_TRUE(logFile.SetPath(logPath.c_str()));
    SetFolderLockFailureForTests(ENOLCK);
    ::testing::internal::CaptureStderr();
    const WindowId main = OpenScriptedWindow(ScreenRotation::Upright, "Unlocked WndCls", "Unlocked", "", "");
    const std::string said = ::testing::internal::GetCapturedStderr();
    SetFolderLockFailureForTests(0);
    logFile.SetPath("");
    ASSERT_NE(main, kNoWindow) << said;
    const std::string reason = std::strerror(ENOLCK);
    EXPECT_NE(said.find("save/: the save folder cannot be locked (" + reason + "); only its lock file keeps"),
              std::string::npos)
        << said;
    std::ifstream log(logPath);
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("The save folder cannot be locked (" + reason + "): only its lock file keeps"),
              std::string::npos)
        << logged;
    EXPECT_TRUE(std::filesystem::exists(InstanceLockPath(SaveFolder(), "Unlocked WndCls")));
    WindowSystem::Real().DestroyWindow(main);
}

// The closes the game may answer with a question, told from those it cannot: the window's close
// button and a script's close are the player's; a signal's quit (SIGTERM) is not. A close comes
// once however often it was asked while one of its kind waits, and the window's own close brings
// no quit of the other kind behind it.
TEST_F(HeadlessWindowTest, ThePlayersCloseIsToldFromASignalsQuit) {
    const WindowId main = OpenScriptedWindow(ScreenRotation::Upright, "Close WndCls", "Close", "close\n", "");
    ASSERT_NE(main, kNoWindow);
    WindowSystem& windows = WindowSystem::Real();
    // SDL's handler turns SIGTERM into its quit event; without it the raise below would end the test.
    void (*sdlHandler)(int) = std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGTERM, sdlHandler);
    ASSERT_NE(sdlHandler, SIG_DFL) << "SDL did not take SIGTERM";
    const auto closes = [&] {
        std::vector<uint64_t> kinds;
        for (const Message& message : Drain(windows, main)) {
            if (message.id == msg::Close) kinds.push_back(message.wParam);
        }
        return kinds;
    };
    EXPECT_EQ(closes(), std::vector<uint64_t>{closeKind::Player}) << "the script's close";

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(sdl::MainSdlWindow());
    SDL_PushEvent(&close);
    SDL_PushEvent(&close);
    std::raise(SIGTERM);
    EXPECT_EQ(closes(), (std::vector<uint64_t>{closeKind::Player, closeKind::Forced}))
        << "the close button pressed twice, then a signal";
    // On a desktop SDL would follow the last window's close with its quit event, which stands for
    // a signal here.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, SDL_TRUE));
    windows.DestroyWindow(main);
}

// An X error the game cannot go on after ends it through the window's close that no question
// answers, once however often it comes, as the window destroyed from outside does; one about a
// window of another program gone leaves the game running. (The errors come through the X11
// watch's own handler, which the dummy driver never installs.)
TEST_F(HeadlessWindowTest, AnXErrorThatEndsTheGameClosesItOnceAndAnotherProgramsWindowGoneDoesNot) {
    constexpr unsigned long kWindow = 0x400002, kFrame = 0x200261;
    const struct {
        const char* name;
        unsigned char code;
        unsigned long resource;
        std::vector<uint64_t> closes;
    } cases[] = {
        {"a window of another program gone (BadWindow)", 3, kFrame, {}},
        {"a request refused (BadAlloc)", 11, 0, {closeKind::Forced}},
        {"the game's window gone (BadWindow)", 3, kWindow, {closeKind::Forced}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowId main = OpenScriptedWindow(ScreenRotation::Upright, "XError WndCls", "XError", "", "");
        ASSERT_NE(main, kNoWindow);
        WindowSystem& windows = WindowSystem::Real();
        const sdl::X11ErrorFeed feed = sdl::WatchX11ErrorsForTests(kWindow);
        if (feed == nullptr) GTEST_SKIP() << "SDL is built without its X11 driver";
        feed(c.code, 20, c.resource);
        feed(c.code, 20, c.resource);
        std::vector<uint64_t> closes;
        for (int pump = 0; pump < 3; ++pump) {
            for (const Message& message : Drain(windows, main))
                if (message.id == msg::Close) closes.push_back(message.wParam);
        }
        EXPECT_EQ(closes, c.closes);
        sdl::WatchX11ErrorsForTests(0);  // the window is the game's again to destroy
        windows.DestroyWindow(main);
    }
}

// Frames that mark the part of the frame buffer they changed are shown exactly like frames shown
// whole: a marked change, a frame that marks nothing changed, and one that marks nothing at all.
TEST_F(HeadlessWindowTest, FramesThatMarkTheirChangesShowTheWholePicture) {
    for (ScreenRotation rotation : {ScreenRotation::Rotate90, ScreenRotation::Rotate270, ScreenRotation::Upright}) {
        SCOPED_TRACE(static_cast<int>(rotation));
        const std::string shots = folder.Path() + "marked" + std::to_string(static_cast<int>(rotation)) + "/";
        const WindowId main = OpenScriptedWindow(rotation, "Marked WndCls", "Marked",
                                                 "capture\nat 1\ncapture\nat 2\ncapture\nat 3\ncapture\n", shots);
        ASSERT_NE(main, kNoWindow);
        WindowSystem& windows = WindowSystem::Real();
        const FrameBufferLibrary* library = LoadFrameBufferLibrary();
        ASSERT_NE(library, nullptr);
        ASSERT_NE(library->MarkChanged, nullptr);
        ASSERT_EQ(library->OpenDisplay(main, kOpenFullScreen), 1);

        std::vector<std::vector<uint16_t>> expected;
        auto frame = [&](auto draw) {
            uint16_t* pixels = static_cast<uint16_t*>(library->BeginDraw());
            ASSERT_NE(pixels, nullptr);
            draw(pixels);
            std::vector<uint16_t> view(static_cast<size_t>(64) * 96);
            TheDevice().TurnFrameToView(pixels, 64, view.data());
            expected.push_back(view);
            library->EndDraw();
        };
        frame([](uint16_t* p) {
            for (int i = 0; i < 64 * 96; ++i) p[i] = static_cast<uint16_t>(i * 37);
        });
        frame([&](uint16_t* p) {  // a block at columns 10..19 of rows 30..34
            for (int y = 30; y < 35; ++y)
                for (int x = 10; x < 20; ++x) p[y * 64 + x] = kRed;
            library->MarkChanged(10, 30, 20, 35);
        });
        frame([&](uint16_t*) { library->MarkChanged(0, 0, 0, 0); });
        frame([](uint16_t* p) {
            for (int i = 0; i < 64 * 96; i += 7) p[i] = kGreen;
        });
        library->CloseDisplay();
        windows.DestroyWindow(main);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(CapturedPicture(shots + "frame-00000" + std::to_string(i) + ".bmp"), expected[i]);
        }
    }
}

// Upright draws (the writer puts the picture straight into what the screen shows) mixed with frame
// draws and a window painted black in between, in every rotation: each capture shows the picture
// that frame draws alone would have left, and a frame draw finds the upright draws' picture in its
// frame buffer.
TEST_F(HeadlessWindowTest, UprightDrawsAndFrameDrawsShowOnePicture) {
    const std::pair<ScreenRotation, FramePlacement> rotations[] = {
        {ScreenRotation::Upright, FramePlacement::Same},
        {ScreenRotation::Rotate90, FramePlacement::QuarterTurn},
        {ScreenRotation::Rotate270, FramePlacement::QuarterTurnBack},
        {ScreenRotation::Rotate180, FramePlacement::HalfTurn}};
    for (const auto& turn : rotations) {
        const ScreenRotation rotation = turn.first;
        const FramePlacement placement = turn.second;
        SCOPED_TRACE(static_cast<int>(rotation));
        const std::string shots = folder.Path() + "upright" + std::to_string(static_cast<int>(rotation)) + "/";
        const WindowId main = OpenScriptedWindow(
            rotation, "Upright WndCls", "Upright",
            "capture\nat 1\ncapture\nat 2\ncapture\nat 3\ncapture\nat 4\ncapture\nat 5\ncapture\n", shots);
        ASSERT_NE(main, kNoWindow);
        WindowSystem& windows = WindowSystem::Real();
        const FrameBufferLibrary* library = LoadFrameBufferLibrary();
        ASSERT_NE(library, nullptr);
        ASSERT_NE(library->BeginUprightDraw, nullptr);
        ASSERT_EQ(library->OpenDisplay(main, kOpenFullScreen), 1);
        const int w = TheDevice().ViewWidth(), h = TheDevice().ViewHeight();
        const FramePlacement other =
            placement == FramePlacement::Same ? FramePlacement::HalfTurn : FramePlacement::Same;
        EXPECT_EQ(library->BeginUprightDraw(placement, w, h), nullptr) << "the screen shows nothing of the frame yet";

        std::vector<uint16_t> picture(static_cast<size_t>(w) * h);  // what the window must show
        std::vector<std::vector<uint16_t>> expected;
        auto frameDraw = [&](auto draw) {
            uint16_t* pixels = static_cast<uint16_t*>(library->BeginDraw());
            ASSERT_NE(pixels, nullptr);
            std::vector<uint16_t> view(picture.size());
            TheDevice().TurnFrameToView(pixels, 64, view.data());
            if (!expected.empty()) {
                EXPECT_EQ(view, picture) << "the frame holds the picture shown";
            }
            draw(pixels);
            TheDevice().TurnFrameToView(pixels, 64, picture.data());
            expected.push_back(picture);
            library->EndDraw();
        };
        // A block of the frame (half-open), written where the window shows it.
        auto uprightDraw = [&](int left, int top, int right, int bottom, uint16_t colour) {
            EXPECT_EQ(library->BeginUprightDraw(other, w, h), nullptr) << "another placement";
            EXPECT_EQ(library->BeginUprightDraw(placement, w + 2, h), nullptr) << "another size";
            uint16_t* view = static_cast<uint16_t*>(library->BeginUprightDraw(placement, w, h));
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(std::equal(picture.begin(), picture.end(), view)) << "the view holds the picture shown";
            int l = left, t = top, r = right, b = bottom;
            TheDevice().FrameAreaInView(l, t, r, b);
            for (int y = t; y < b; ++y)
                for (int x = l; x < r; ++x) view[y * w + x] = picture[y * w + x] = colour;
            library->MarkChanged(left, top, right, bottom);
            expected.push_back(picture);
            library->EndDraw();
        };
        frameDraw([](uint16_t* p) {
            for (int i = 0; i < 64 * 96; ++i) p[i] = static_cast<uint16_t>(i * 37);
        });
        uprightDraw(10, 30, 20, 35, kRed);
        uprightDraw(0, 0, 0, 0, kRed);  // nothing changed
        frameDraw([&](uint16_t* p) {    // the block back as it was: the window must not take it as unchanged
            for (int y = 30; y < 35; ++y)
                for (int x = 10; x < 20; ++x) p[y * 64 + x] = static_cast<uint16_t>((y * 64 + x) * 37);
            library->MarkChanged(10, 30, 20, 35);
        });
        windows.FillWithFrameColour(main, WindowRect{0, 0, w, h});
        uprightDraw(3, 4, 4, 5, kGreen);  // the window must show the whole picture again
        uprightDraw(40, 0, 64, 96, kRed);
        library->CloseDisplay();
        windows.DestroyWindow(main);
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(CapturedPicture(shots + "frame-00000" + std::to_string(i) + ".bmp"), expected[i]);
        }
    }
}

}  // namespace
}  // namespace sys
