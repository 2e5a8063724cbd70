// Start-up and shut-down around the framework's run: the run itself, Init before the window
// exists, Start once it does, the one-time initialisation on the second frame, the display set-up,
// and Exit, Shutdown and OnDestroy at the end.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

#include "app/app.h"
#include "app/data_package_constants.h"
#include "app/package_tools.h"
#include "app/saved_games.h"
#include "engine/core/fast_math.h"
#include "engine/core/log.h"
#include "engine/core/system_report.h"
#include "engine/core/text_format.h"
#include "engine/files/file_system.h"
#include "engine/files/sampled_checksum.h"
#include "engine/platform/display_report.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/clock.h"
#include "engine/system/files.h"
#include "engine/system/machine.h"
#include "engine/system/message_box.h"
#include "engine/system/window.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/hints.h"
#include "game/world/text_names.h"

namespace {

// The platform type of a device without a touch screen: it starts upright and uses the keypad
// bindings.
constexpr const char* kKeypadPlatform = "SmartPhone";

// Size of the data package, -1 when it cannot be measured.
int64_t MeasureDataPackage(const String& path) {
    uint64_t size = 0;
    if (!sys::GetFileSize(sys::NativePath(path.c_str()), size)) return -1;
    return static_cast<int64_t>(size);
}

// Fatal texts reach the player formatted like this: "Glimmerball Demo v3.1\r\n<text>".
void FormatFatalText(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s v%s\r\n%s", kAppTitle, kAppVersion, text);
}

// The program's instance, as the framework wants one.
const int instanceToken = 0;

}  // namespace

int RunGame(const char* commandLine) {
    AppDescriptor descriptor;
    descriptor.instance = &instanceToken;
    descriptor.title = kAppTitle;
    descriptor.displayMode = DisplayMode::Upright;
    descriptor.iconId = 101;
    app.commandLine = commandLine;
    const Result result = app.Run(descriptor);
    // A package tool's run says by its status whether the tool did its work.
    if (app.packageToolExitStatus >= 0) return app.packageToolExitStatus;
    // A tool asked for that never ran: the run ended before start-up reached it, at the
    // single-instance check when another copy of the game holds the save folder the tool writes into.
    if (NamesPackageTool(commandLine)) {
        std::fprintf(stderr, "%s: the package tools do not run while the game is running; close it first.\n",
                     kAppTitle);
        return 1;
    }
    // A start that failed, or a run ended by a fatal error, tells the shell so.
    return Failed(result) || app.runFailed ? 1 : 0;
}

App::App() {
    soundThrottleNames.SetGrowBy(16);
    soundThrottleTimers.SetGrowBy(16);
    // Nothing here touches gameState: it is built in gameplay's own translation unit, in an order
    // against this one that nothing fixes. Its rotations start at 0 from its own initialisers.
    FileSystem::SetInitialBufferSize(0x33000);
    InstallAppFrontEnd();
}

App::~App() = default;

void App::CheckPlatform() {
    std::string platform;
    if (sys::MachineFacts().GetPlatformType(platform) && EqualsIgnoringCase(platform.c_str(), kKeypadPlatform)) {
        keypadDevice = true;
        gameState.displayModeActive = 2;
    }
    sys::WindowSystem& windows = sys::Windows();
    if (windows.GetSystemMetric(sys::SystemMetric::ScreenWidth) ==
        windows.GetSystemMetric(sys::SystemMetric::ScreenHeight))
        gameState.displayModeActive = 2;
}

Result App::Init() {
    // The timers were started during static construction, before the run options could switch the
    // clock to fixed-step time: start them again on the clock the run uses.
    for (Timer* timer : {&frameTimer, &frameRateTimer, &titleTimer, &splashTimer}) timer->Init();

    FileSystem::EnableZipPackages(true);

    // A save folder whose path does not fit the log's path is refused there: the log stays off
    // rather than writing to a shortened path.
    String logPath;
    GetSaveFolder(&logPath);
    if (!logPath.IsEmpty()) {
        logPath += "log.txt";
        if (logFile.SetPath(logPath.c_str())) RemoveFile(logPath.c_str());
    }

    Log("%s v%s\n", kAppTitle, kAppVersion);
    logFile.Write(kBuildLine);
    logFile.Write(kTimestampLine);

    CheckPlatform();
    // A package tool does its work here and the run ends without a window.
    const PackageToolRun tool = RunPackageTool(commandLine.c_str());
    if (tool != PackageToolRun::None) {
        packageToolExitStatus = tool == PackageToolRun::Succeeded ? 0 : 1;
        return kFail;
    }

    LogSystemInfo(logFile.GetPath());
    LogTimerInfo(logFile.GetPath());

    String systemLanguage;
    GetSystemLanguageName(&systemLanguage);
    if (systemLanguage != "English") {
        LoadLanguage(commandLine.c_str(), gameState.language, Text::kCount, sys::kNoWindow);
        sys::ShowMessageBox(sys::kNoWindow, languageTable.GetText(Text::LanguageNotice),
                            languageTable.GetText(Text::LanguageNoticeCaption), msgStylePlain);
    }

    LoadSettings();

    descriptor.gdiDepth = 16;
    descriptor.flags = AppFlag::UseGapi;
    descriptor.displayMode = DisplayMode::Upright;
    SetupDisplay(true);

    String packagePath;
    GetDataPackagePath(&packagePath);
    if (!FileExists(packagePath.c_str())) {
        const Result loaded = LoadLanguage(commandLine.c_str(), gameState.language, Text::kCount, mainWindow);
        if (Failed(loaded)) return loaded;
        Log("Data file [%s] was not found.\n", packagePath.c_str());
        sys::ShowMessageBox(mainWindow, languageTable.GetText(Text::DataPackageMissing),
                            languageTable.GetText(Text::GameName), msgStyleError);
        return kFail;
    }

    int64_t size = MeasureDataPackage(packagePath);
    if (size != static_cast<int64_t>(kDataPackageSize)) {
        // The package may be in the middle of being replaced: look once more after a moment.
        sys::Clocks().Sleep(1000);
        Log("Error accessing data file, trying again.\n");
        size = MeasureDataPackage(packagePath);
    }
    if (size != static_cast<int64_t>(kDataPackageSize)) {
        SetFatalError("Data file is missing or corrupt, please re-install.");
        quitPending = 1;
        PrepareToQuit();
        char text[1025];
        FormatFatalText(text, sizeof text, fatalError.c_str());
        sys::ShowMessageBox(sys::kNoWindow, text, "Error", sys::mb::IconHand | sys::mb::SetForeground);
        return kFail;
    }
    return kOk;
}

Result App::Start() {
    sys::Windows().SetForegroundWindow(window);
    logFile.Write("\n");
    LogDisplayInfo(logFile.GetPath(), &gapiDisplay);

    uint16_t* gdiPixels = nullptr;
    if (!gapiDisplay.open) {
        // The bitmap buffer shows its picture unturned, so the framework made the logical screen
        // the device screen upright: the game lays itself out upright too, or it would draw a
        // landscape frame into a portrait buffer.
        if (width != descriptor.screenWidth || height != descriptor.screenHeight) {
            gameState.displayModeActive = 2;
            SetupDisplay(true);
        }
        gdiPixels = static_cast<uint16_t*>(gdiBuffer.bits);
    }
    if (!LoadSplash(gdiPixels)) {
        // The splash is the first read of the package's contents: a package of the right size that
        // cannot give it is damaged, and the player is told so rather than seeing nothing at all.
        if (fatalError.IsEmpty() && Succeeded(VerifyDataPackage()))
            SetFatalError("Data file is corrupt, please reset or re-install.");
        runFailed = 1;
        return kFail;
    }
    if (quitPending) {
        RequestQuit();
        runFailed = 1;
        return kFail;
    }
    return kOk;
}

bool App::LoadSplash(uint16_t* gdiPixels) {
    splashTimer.Reset();
    SetMode(AppMode::Splash);
    if (gdiPixels != nullptr) {
        backBuffer.Attach(gdiPixels, width, height);
        backBufferAttached = 1;
    } else {
        backBufferAttached = 0;
        backBuffer.Free();
        if (!backBuffer.Create(width, height)) {
            SetFatalError("Out of memory.\r\nError code 0x%05d.", 1505);
            return false;
        }
    }
    if (!GetImage("panels\\splash.bmp", &splashImage)) return false;

    const float aspect = static_cast<float>(splashImage->width) / static_cast<float>(splashImage->height);
    if (width < 240 || width == 480) {
        splashImage->Resize(width, static_cast<int32_t>(static_cast<float>(width) / aspect), 0);
    } else if (width == 640) {
        // Fitted to the screen's height with the picture's own proportions.
        splashImage->Resize(static_cast<int32_t>(static_cast<float>(height) * aspect), height, 0);
    } else if (splashImage->width > width || splashImage->height > height) {
        // The picture is drawn for the default screen (as large as its height): on the other
        // screens it is scaled down to fit, which keeps it sharp, where scaling up softened it.
        const float fit = std::min(static_cast<float>(width) / static_cast<float>(splashImage->width),
                                   static_cast<float>(height) / static_cast<float>(splashImage->height));
        splashImage->Resize(static_cast<int32_t>(static_cast<float>(splashImage->width) * fit),
                            static_cast<int32_t>(static_cast<float>(splashImage->height) * fit), 0);
    }
    logFile.Write("Loaded splash screen.\n");
    return true;
}

Result App::SetupDisplay(bool noSurfaces) {
    sys::WindowSystem& windows = sys::Windows();
    const int w0 = windows.GetSystemMetric(sys::SystemMetric::ScreenWidth);
    const int h0 = windows.GetSystemMetric(sys::SystemMetric::ScreenHeight);
    Log("Display %d x %d rot %d\n", w0, h0, gameState.displayModeActive);
    const int shorter = w0 < h0 ? w0 : h0;
    const int longer = w0 < h0 ? h0 : w0;

    gameState.backgroundsEnabled = 0;

    uint32_t rotation = DisplayMode::Upright;
    switch (gameState.displayModeActive) {
        case 0:
            rotation = DisplayMode::Rotate90;
            width = longer;
            height = shorter;
            break;
        case 1:
            rotation = DisplayMode::Rotate270;
            width = longer;
            height = shorter;
            break;
        case 2:
            rotation = DisplayMode::Upright;
            width = shorter;
            height = longer;
            break;
        case 3:
            rotation = DisplayMode::Rotate180;
            width = shorter;
            height = longer;
            break;
        default: break;
    }

    largeScreen = width > 320;
    menuMargin = width < 240 ? 8 : width < 320 ? 16 : width < 640 ? 24 : 100;
    menuTopOffset = width < 240 ? 20 : width < 480 ? 30 : 55;

    playAreaWidth = static_cast<float>(width);
    playAreaHeight = static_cast<float>(height);
    descriptor.screenWidth = width;
    descriptor.screenHeight = height;
    screenWidth = width;
    screenHeight = height;
    SetDisplayMode(rotation);
    Log("Window %d x %d\n", width, height);

    if (gameState.displayModeActive == 1 || gameState.displayModeActive == 3 || noSurfaces) return 1;

    if (!backBufferAttached) {
        backBuffer.Free();
        if (!backBuffer.Create(width, height)) {
            SetFatalError("Out of memory.\r\nError code 0x%05d.", 6516);
            return kFail;
        }
    }
    screenCache.Free();
    UpdateScreenCache();
    for (BitmapFont& font : fonts) font.SetTarget(&backBuffer);

    // Emptying the cache frees the pictures the App holds: forget them, and fetch the background
    // again once it is fitted to the new screen.
    splashImage = nullptr;
    background = nullptr;
    imageCache.ReleaseAll();
    if (!backgroundName.IsEmpty()) {
        const String name = backgroundName;
        SetBackground(name.c_str());
    }
    LoadGuiSkin();
    return kOk;
}

bool App::CheckMemoryAndStorage() {
    double megabytes = 0.0;
    sys::MemoryStatus memory;
    if (sys::MachineFacts().GetMemoryStatus(memory))
        megabytes = static_cast<double>(memory.availablePhysical) / 1048576.0;
    uint64_t freeToCaller = 0, total = 0;
    if (sys::MachineFacts().GetDiskSpace(freeToCaller, total))
        megabytes += static_cast<double>(freeToCaller) / 1048576.0;

    if (megabytes < 5.0) {
        // Text 3 comes from the language file: it is formatted only when its conversions match.
        char question[257];
        FormatText(question, languageTable.GetText(Text::LowMemoryQuestion), megabytes, 5.0);
        String text = question;
        text += languageTable.GetText(Text::StartAnyway);
        const sys::Answer answer =
            sys::ShowMessageBox(mainWindow, text.c_str(), languageTable.GetText(Text::LowMemoryCaption),
                                msgStyleYesNo | sys::mb::IconExclamation | sys::mb::DefaultButton2);
        if (answer != sys::Answer::Yes) return false;
        sys::ShowMessageBox(mainWindow, languageTable.GetText(Text::LowMemoryWarning),
                            languageTable.GetText(Text::LowMemoryCaption), msgStyleWarning);
        return true;
    }
    char* block = new (std::nothrow) char[0x500000];
    if (block == nullptr) {
        sys::ShowMessageBox(mainWindow, languageTable.GetText(Text::LowMemoryWarning),
                            languageTable.GetText(Text::LowMemoryCaption), msgStyleWarning);
        return true;
    }
    delete[] block;
    return true;
}

bool App::LoadFonts() {
    const bool english = languageTable.name == "English";
    const char* names[kFontCount];
    bool titleStyled = false;
    if (largeScreen) {
        names[kTitleFont] = english ? "fonts\\BreakawayCapsSSK 24.bmp" : "fonts\\Trebuchet MS 14 bold outlined.bmp";
        titleStyled = english;
        names[kTextFont] = "fonts\\Trebuchet MS 14 bold outlined.bmp";
        names[kLargeFont] = "fonts\\Arial Black 34 bold outlined.bmp";
        names[kSmallFont] = "fonts\\Trebuchet MS 12 bold.bmp";
    } else {
        names[kTitleFont] =
            width < 240 ? "fonts\\UPF Silkscreen ReMix 8 outlined.bmp" : "fonts\\Verdana 10 bold outlined.bmp";
        names[kTextFont] = "fonts\\UPF Silkscreen ReMix 8 outlined.bmp";
        names[kLargeFont] = "fonts\\MagCardExtendedSSK 24 bold outlined.bmp";
        names[kSmallFont] = "fonts\\UPF Silkscreen ReMix 8.bmp";
    }

    TextStyle styleS;
    styleS.mode = GlyphMode::Solid;
    styleS.shadow = 1;
    styleS.shadowDx = 2;
    styleS.shadowDy = 2;
    styleS.shadowColour = 0;
    styleS.colour = 0xFFFF;
    styleS.texture = nullptr;

    String packagePath;
    GetDataPackagePath(&packagePath);
    for (int i = 0; i < kFontCount; ++i) {
        BitmapFont& font = fonts[i];
        font.Free();
        const Result loaded = LoadImageFile(names[i], &font, packagePath.c_str());
        if (Failed(loaded) || !font.BuildGlyphTable()) {
            if (loaded == kOutOfMemory) SetFatalError("Out of memory.\r\nError code 0x%05d.", 1780);
            else SetFatalError("Could not load font file %d.", i);
            return false;
        }
        font.SetCharSpacing(1);
        font.SetTarget(&backBuffer);
        font.style = TextStyle{};
    }
    if (titleStyled) fonts[kTitleFont].style = styleS;
    TextStyle small = styleS;
    small.shadowDx = 1;
    small.shadowDy = 1;
    fonts[kSmallFont].style = small;
    small.mode = GlyphMode::Opaque;
    fonts[kLargeFont].style = small;

    if (largeScreen) {
        fonts[kTitleFont].SetCharSpacing(3);
        fonts[kTitleFont].SetLineSpacing(3);
    } else {
        fonts[kTitleFont].SetCharSpacing(-1);
        fonts[kTitleFont].SetLineSpacing(-1);
        fonts[kTextFont].SetCharSpacing(-1);
    }
    fonts[kTextFont].SetLineSpacing(-3);
    fonts[kSmallFont].SetLineSpacing(-2);
    return true;
}

bool App::OneTimeInit() {
    // The main window owns the boxes from here on, the language file's error box included.
    mainWindow = window;

    Timer timer;
    if (Failed(LoadLanguage(commandLine.c_str(), gameState.language, Text::kCount, mainWindow))) return false;
    Log("Loaded %s strings in %f\n", languageTable.name.c_str(), static_cast<double>(timer.GetSeconds()));

    UpdateScreenCache();

    timer.Reset();
    if (!CheckMemoryAndStorage()) {
        logFile.Write("Not enough memory to run.");
        return false;
    }
    Log("Checked %.1f MB in %f\n", 5.0, static_cast<double>(timer.GetSeconds()));

    timer.Reset();
    SetDefaultControls();
    Log(LoadSaveControls(false) ? "Loaded control map.\n" : "Using default controls.\n");
    RescanSavedGames();
    LoadSavedGame(gameState.savedGameName.c_str());
    Log("Init and loaded games in %f\n", static_cast<double>(timer.GetSeconds()));

    if (Failed(VerifyDataPackage())) return false;

    SetMode(AppMode::Splash);
    InitMathTables();
    logFile.Write("Initialized lookup tables.\n");

    if (!LoadFonts()) return false;
    logFile.Write("Loaded fonts.\n");

    menu.SetCallbacks(ForwardMenuEvent, this, nullptr);
    ApplySoundSettings();

    String packagePath;
    GetDataPackagePath(&packagePath);
    soundManager.AddTrack("music\\Vori do Reza.oxm", packagePath.c_str(), true);
    soundManager.AddTrack("music\\Duravuv.oxm", packagePath.c_str(), true);
    soundManager.AddTrack("music\\Veziziri.it", packagePath.c_str(), true);

    for (const char* name : {"menu.wav", "menu2.wav", "menu3.wav", "arc_weld.wav", "arc_weld2.wav"})
        PlaySound(name, true, 0, false, 100);

    // Building the menus also loads the GUI skin and names the keys.
    if (!BuildMenus()) return false;

    SetMode(AppMode::Ready);
    return true;
}

Result App::Exit() {
    // Every way out passes here, also those that end the message loop without a quit of the game's
    // own (the frame limit of a scripted run, the system's quit): a running upload is stopped and
    // its batch dropped as when the player quits.
    PrepareToQuit();
    if (!fatalError.IsEmpty()) {
        runFailed = 1;
        char text[1025];
        FormatFatalText(text, sizeof text, fatalError.c_str());
        SetError(text, 0);
        fatalError = "";
    }
    if (backBufferAttached) {
        backBuffer.Detach();
        backBufferAttached = 0;
    } else {
        backBuffer.Free();
    }
    screenCache.Free();
    // From here a popup would never be drawn: what the saves have to tell goes into boxes.
    runEnding = 1;
    // One-time hints are marked seen as they are queued: those still waiting when the run ends
    // otherwise than through a level's end (a closed window, a lost display, the system's quit)
    // were never seen, and come another time.
    WithdrawWaitingHints();
    SaveCurrentGameIfAny();
    SaveSettings();
    return kOk;
}

Result App::Shutdown() {
    soundManager.StopAllEffects();
    soundManager.Shutdown();
    return kOk;
}

Result App::OnDestroy() {
    usageStats.UpdateOnExit();
    return kOk;
}

// ---- the data package ----------------------------------------------------------------------------

Result ComputeSampledChecksum(const char* path, uint32_t* checksum, uint32_t* size) {
    uint64_t fileSize = 0;
    const Result result = ComputeFileSampledChecksum(path != nullptr ? sys::NativePath(path) : std::string(), checksum,
                                                     size != nullptr ? &fileSize : nullptr);
    if (Succeeded(result)) *size = fileSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(fileSize);
    return result;
}

Result VerifyDataPackageFile(const char* path, uint32_t expectedSize, uint32_t expectedChecksum) {
    auto fail = [](Result result) {
        app.quitPending = 1;
        PrepareToQuit();
        return result;
    };
    auto accessError = [&](Result result) {
        if (result == kOutOfMemory)
            app.SetFatalError("Error accessing data file.  Out of memory.\r\nError code 0x%05d.", 634);
        else
            app.SetFatalError("Error accessing data file 0x%08x last error %u.", static_cast<uint32_t>(result),
                              static_cast<uint32_t>(errno));
        return fail(result);
    };

    uint32_t checksum = 0, size = 0;
    Result result = ComputeSampledChecksum(path, &checksum, &size);
    if (Failed(result)) return accessError(result);

    // A package being copied in may read wrong for a moment: look again a few times.
    for (int retry = 0; retry < 10 && checksum != expectedChecksum; ++retry) {
        Log("Data file is corrupt, trying again.\n");
        sys::Clocks().Sleep(100);
        result = ComputeSampledChecksum(path, &checksum, &size);
        if (Failed(result)) break;
    }
    if (Failed(result) || checksum != expectedChecksum) {
        app.SetFatalError("Data file is corrupt, please reset or re-install.");
        return fail(kFail);
    }
    if (size != expectedSize) {
        app.SetFatalError("Data size is corrupt, please reset or re-install.");
        return fail(kFail);
    }
    return kOk;
}

Result VerifyDataPackage() {
    String path;
    GetDataPackagePath(&path);
    return VerifyDataPackageFile(path.c_str(), kDataPackageSize, kDataPackageChecksum);
}
