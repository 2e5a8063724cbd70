#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/button_panel.h"
#include "app/online_stats.h"
#include "app/usage_stats.h"
#include "app/web_requests.h"
#include "engine/core/archive.h"
#include "engine/core/array.h"
#include "engine/core/log.h"
#include "engine/core/rect.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/core/timer.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "engine/platform/application.h"
#include "engine/system/messages.h"
#include "engine/ui/option_menu.h"
#include "game/base/front_end.h"
#include "game/play/program.h"

class PackageProgress;  // game/base/saved_game.h
struct LevelRecord;

// The front end's application object: the screen modes of the program, one frame of the current
// mode per framework frame, start-up and shut-down around the framework's run, the settings file,
// input routing, the sound front end, the GUI skin and the overlays. Gameplay reaches it only
// through the free service functions declared below.

// Program constants; the title and version are in game/play/program.h.
inline constexpr const char* kBuildLine = "Build Mar  1 2006\n";
inline constexpr const char* kTimestampLine = "Timestamp Wed Mar  1 15:32:39 2006\n\n";

// The screen modes (values as the settings and the log know them).
enum class AppMode : int32_t {
    Startup = 0,       // nothing yet; the one-time initialisation runs here
    Splash = 1,        // the splash picture on white while the one-time initialisation runs
    Ready = 2,         // initialised; the next frame enters the title menu
    TitleMenu = 5,     // title menu over "panels\title.jpg"
    Loading = 8,       // loading screen; the game is set up
    Playing = 9,       // a game in play
    PauseMenu = 10,    // pause menu over the paused game
    GamesScreen = 11,  // the GAMES screen
    InfoScreen = 13,   // an information text over "panels\player.jpg"
};

// What the last pointer event was. Button 1 is the stylus or left button, 2 the middle and 3 the
// right button, as the framework numbers them.
enum class PointerEvent : int32_t {
    Down1 = 0,
    Up1 = 1,
    Down2 = 2,
    Up2 = 3,
    Down3 = 4,
    Up3 = 5,
    Move = 6,
    None = 7,
};

struct PointerState {
    int32_t x = 0, y = 0;            // current position, screen pixels
    int32_t prevX = 0, prevY = 0;    // position before the last event
    int32_t deltaX = 0, deltaY = 0;  // previous minus current position
    uint8_t buttonDown[3] = {};      // buttons 1, 2, 3 currently held
    uint8_t prevButtonDown[3] = {};  // each button's state before its last change
    PointerEvent eventKind = PointerEvent::None;

    // prev = current, current = (x, y), delta = prev - current.
    void Update(int32_t newX, int32_t newY);
};

// Serializable comes first: the settings file is the image of the application object.
class App : public Serializable, public Application {
public:
    // The four fonts by their roles: fonts[kTitleFont]... Gameplay reaches the title, text and
    // small ones by its own numbers (GameFont in game/base/front_end.h); the large one is loaded
    // and styled with the others, and nothing draws with it.
    enum FontRole : int32_t { kTitleFont = 0, kTextFont = 1, kLargeFont = 2, kSmallFont = 3 };
    static constexpr int kFontCount = 4;

    App();
    ~App() override;

    // ---- framework slots: window state (app/app_modes.cpp) ----
    Result OnActivate() override;
    Result OnDeactivate() override;
    Result OnRestored() override;
    Result OnMinimized() override;
    Result OnMaximized() override;
    int64_t WindowProc(sys::WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override;

    // ---- framework slots: start-up and shut-down (app/startup.cpp) ----
    Result Init() override;
    Result Start() override;
    Result Exit() override;
    Result Shutdown() override;
    Result OnDestroy() override;

    // ---- framework slots: the frame (app/app_frame.cpp) ----
    Result RenderFrame() override;
    // The frame-rate cap's rest of this frame, which the wait after it takes in the same sleep.
    double SecondsBeforeNextFrame() override;

    // ---- framework slots: input (app/input_routing.cpp) ----
    Result OnKeyDown(int16_t key) override;
    Result OnKeyUp(int16_t key) override;
    Result OnMouseMove(int32_t x, int32_t y) override;
    Result OnButtonDown(int32_t x, int32_t y, int32_t button) override;
    Result OnButtonUp(int32_t x, int32_t y, int32_t button) override;
    Result OnDoubleClick(int32_t x, int32_t y, int32_t button) override;

    // ---- the settings file (app/settings.cpp) ----
    // Serializable's slot: the settings record.
    int32_t Serialize(Archive& archive, uint32_t size) override { return SerializeSettings(archive, size); }
    // The record of "settings.dat": the bytes transferred, 0 when a file with a wrong magic is read.
    int32_t SerializeSettings(Archive& archive, uint32_t size);
    bool LoadSettings();
    void SaveSettings();
    // Writes settings.dat (atomically); a failure is logged and told to the player once.
    bool WriteSettings();
    // The settings record as it would be written.
    std::vector<uint8_t> SettingsRecord();
    // Called as the menus draw: writes the settings when the page changed and an option with it.
    void WriteSettingsOnPageChange();
    // Save folder + "settings.dat" (empty when there is no save folder).
    static String GetSettingsPath();
    // Writes the settings record there; false without a save folder or when the write failed, with
    // the reason in *reason (nothing logged or told: the two callers say it their own way).
    bool SaveSettingsFile(String* reason = nullptr);

    // ---- screen modes (app/app_modes.cpp) ----
    void SetMode(AppMode newMode);
    // Releases the current background; with a name loads the new one. True when one was loaded.
    bool SetBackground(const char* name);
    void DrawBackground();
    // The picture across the screen at row y, turned left by scroll pixels with wrap-around.
    void DrawDivider(Image* picture, int32_t y, int32_t scroll);
    // Formats at most 1024 characters into fatalError (shown at exit); null clears it. The formats
    // are the program's own texts, never language texts.
    void SetFatalError(const char* format, ...) GLIMMER_PRINTF_FORMAT(2, 3);
    void ShowHelp();
    void OnWheel(int32_t steps);

    // ---- one frame (app/app_frame.cpp) ----
    void UpdateFrame();
    void UpdatePlaying(float dt);
    void RunLoadingScreen();
    bool LaunchGame();
    void UpdateMainPopups(float dt);
    void UpdateHintPopups();
    // Frame-step rules, kept apart so that they can be checked on their own.
    // Whether this playing frame presents only the play field.
    bool IsPlayfieldOnlyFrame() const;
    // Waits for the frame-rate cap, then takes the time step from frameTimer.
    void WaitForFrameRateCap();
    void TakeTimeStep();

    // ---- start-up (app/startup.cpp) ----
    // A keypad device or a square screen starts upright.
    void CheckPlatform();
    bool LoadSplash(uint16_t* gdiPixels);
    Result SetupDisplay(bool noSurfaces);
    bool OneTimeInit();
    bool CheckMemoryAndStorage();
    bool LoadFonts();

    // Tells the player something that went wrong or came to an end: a popup where popups are
    // shown, else a message box (app/app_front_end.cpp).
    void TellPlayer(const char* text);
    // The outcome of something the player asked for (the web, a screenshot): a popup on the GAMES
    // screen too, where the screen's own questions are boxes.
    void ShowNotice(const char* text);
    // Once a frame: tells how a tell-a-friend message ended (app/games_screen.cpp).
    void ReportTellAFriend();

    // ---- input routing (app/input_routing.cpp) ----
    void OnPointerEvent(int32_t move, int32_t up, int32_t down, int32_t x, int32_t y);
    void HandleScreenKey(int16_t key);
    bool RoutePointer();
    bool OnPopupTap(const Point& point);
    // While a popup of the main queue is shown where it takes taps (play and the GAMES screen) it
    // takes every key but the screen keys of HandleKeyUnderPopup, and the release of each key it
    // took.
    bool PopupTakesKeys() const;
    void OnPopupKey(int16_t key);
    // The screen keys that keep their meaning under a popup; true when the key was one of them.
    bool HandleKeyUnderPopup(int16_t key);
    // Screenshots, help, the swallowed key and the music keys, on every screen; true when the key
    // was one of them.
    bool HandleGlobalScreenKey(int16_t key);
    // After a tap or a key closed a popup: its click, and play resumes when it was the last one.
    void OnPopupClosed();

    // ---- key map (app/controls_setup.cpp) ----
    void SetDefaultControls();
    bool LoadSaveControls(bool save);

    // ---- menus (app/menu_builder.cpp, menu_pages.cpp, menu_drawing.cpp, menu_commands.cpp) ----
    // Fills `menu` from the page table in the current language, loads the GUI skin and registers
    // the key names; false when the GUI skin cannot be loaded.
    bool BuildMenus();
    void DrawMenu(bool titleMenu);
    void NavigateMenuByKey(int key);
    // The help text of the current page's highlighted item; null when none is highlighted or it
    // has no help.
    const char* MenuHelpLine() const;
    // True when a tap activated an item.
    bool OnMenuTap(int x, int y, bool click);
    void OnMenuCommand(OptionMenu* menu, int inputCode, const String* pageName, const String* pageTitle,
                       OptionItem* item);
    // Activates the selected item; a rebuild that a command asked for runs once the activation has
    // returned, so that nothing of the old menu is used after it is deleted.
    void ActivateMenuItem(int inputCode, int decreaseCode);
    // The messages switch is a byte item over a 32-bit option: the byte is copied into the option.
    void SyncMessagesSwitch(bool fromOption);

    // ---- key redefinition (app/key_redefinition.cpp) ----
    void RedefineKey(int key);
    // Draws the controls screen (click false) or acts on a tap (click true); true when a tap was used.
    bool RunControlsScreen(bool click);
    // Its parts: the tap, the screen's measures, the buttons' places and the picture.
    bool ActOnControlsTap();
    struct ControlsPage;
    ControlsPage MeasureControlsPage();
    void LayOutControlsButtons(const ControlsPage& page);
    void DrawControlsScreen(const ControlsPage& page);
    // The picture's parts, from the top down: the title and the panel with its header row, the
    // actions with their keys (both give the row after them), and the prompt while a key is rebound.
    int32_t DrawControlsPanel(const ControlsPage& page);
    int32_t DrawActionLines(const ControlsPage& page, int32_t y);
    void DrawRebindPrompt(const ControlsPage& page, int32_t y);

    // ---- sound front end (app/sound_front_end.cpp) ----
    void ApplySoundSettings();
    void PlaySound(const char* name, bool preloadOnly, int pan, bool loop, int volume);
    void PlayMenuSound(int alt);
    bool AllowSoundNow(const char* name);
    void PlayMusic(const char* name, bool loop);
    void PreloadStep();
    bool PreloadSounds(bool oneStep);

    // ---- choosing on the GAMES screen (app/saved_game_choices.cpp) ----
    // Each ends with the menu click sound.
    void PreviousSavedGame();
    void NextSavedGame();
    void PreviousPackage();
    void NextPackage();
    // Only levels 0 to the package's level index can be chosen: past either end the choice wraps.
    void LevelDown(int32_t n);
    void LevelUp(int32_t n);
    void PreviousDifficulty();
    void NextDifficulty();
    // The loading mode when the current package can be played, else a message.
    void StartGame();
    // Back to the title menu; the current game is saved.
    void CloseGamesScreen();
    // Turning it off checks the typed name and renames the current game with it.
    void SetNameEditing(bool on);
    void OnNameChar(int32_t ch);

    // ---- the GAMES screen (app/games_screen.cpp) ----
    // act false: lays the buttons out when needed and draws the screen; false. act true: performs
    // the button under the pointer; true when one was hit.
    bool RunGamesScreen(bool act);
    // Its parts. compact: the shorter list of a keypad device or a small screen.
    void LayOutGamesButtons(bool compact);
    bool ActOnGamesTap();  // false when the pointer is on no button
    void DrawGamesScreen(bool compact);
    // The picture's parts, from the top down: each draws from row y and gives the row after it.
    struct GamesPage;  // what they draw with
    int32_t DrawGamesDivider(const GamesPage& page, int32_t y);
    int32_t DrawSavedGameLines(const GamesPage& page, int32_t y);
    int32_t DrawPackageLines(const GamesPage& page, int32_t y, const PackageProgress& entry);
    // The chosen level: its trophy, number, name and status, and its record when it has one; while
    // an upload runs, its progress in their place (then true).
    bool DrawLevelLines(const GamesPage& page, int32_t y, const PackageProgress& entry);
    void DrawLevelRecord(const GamesPage& page, int32_t y, const LevelRecord& record);
    void DrawUploadLines(const GamesPage& page, int32_t y);
    // The statistics button: asks whether to send the unsent results, else opens the statistics page.
    void OnStatsButton();
    // Which buttons can be used, and the start button's text, for the current package.
    void UpdateGamesButtons(const PackageProgress& entry);
    // On entering the mode (app/games_screen_mode.cpp); false when it must not be entered (a saved
    // game without a package: the program then quits).
    bool EnterGamesScreen();
    // The mode's frame: the screen, the first-visit tour and the popups.
    void RunGamesScreenFrame();
    void HandleGamesScreenKey(int16_t key);

    // ---- GUI skin and button panel (app/gui_skin.cpp) ----
    bool LoadGuiSkin();
    void AddButtonAt(int32_t id, int32_t x, int32_t y, int32_t imageIndex, const char* text);

    // ---- screenshots (app/screenshots.cpp) ----
    // The back buffer as the next free "shot0000" picture of the save folder, BMP or JPEG; false
    // (and nothing written) when no name is free or writing failed, with the reason in *reason.
    // SaveScreenshot (the screen keys') also logs the reason and tells the player in a short notice.
    bool SaveScreenshot(bool bmp);
    bool WriteScreenshot(bool bmp, String* reason = nullptr);

    // ---- overlays and screen cache (app/overlays.cpp) ----
    void DrawMusicInfo();
    void DrawDebugStats();
    void UpdateScreenCache();

    // ---- fields ----
    int32_t width = 0, height = 0;  // logical screen size in pixels
    int32_t frameCount = 0;         // frames since the last frame-rate measurement
    float frameRate = 0.0f;         // last measured frames per second
    float frameTime = 0.0f;         // time step of the current frame, seconds
    int32_t loadingStep = 0;        // 0, 1 (launching), 2 (launched)
    int32_t selectedLevel = 0;      // level chosen on the GAMES screen
    int32_t musicTrack = 0;         // playlist track remembered while play is left
    float musicInfoTime = 0.0f;     // seconds the music caption stays
    int32_t menuMargin = 0;
    int32_t menuTopOffset = 0;
    int32_t redefineIndex = -1;  // the action being rebound, -1 when none
    int32_t useHardwareSound = 1;
    uint8_t soundOn = 1;
    uint8_t musicOn = 1;
    uint8_t fullRedraw = 1;          // the next playing frame presents the whole screen
    uint8_t refreshScreenCache = 1;  // the next present treats every pixel as changed
    uint8_t oneTimeInitPending = 1;
    uint8_t backBufferAttached = 0;     // backBuffer lies on the bitmap buffer's pixels
    uint8_t quitPending = 0;            // the next frame or event asks the framework to quit
    int32_t settingsTrackedPage = -1;   // the menu page the settings were last compared on
    std::vector<uint8_t> settingsSeen;  // the settings record as it was then
    uint8_t runFailed = 0;              // the start failed or a fatal error ended the run: exit status 1
    uint8_t nameEditing = 0;            // the player name is being typed
    int16_t nameEndingKey = -1;         // the key that ended the typing, until released: its repeats do nothing
    uint8_t controlsScreenShown = 0;
    uint8_t runEnding = 0;                       // Exit has begun: no frame will draw a popup any more
    std::array<uint8_t, 256> keyTakenByPopup{};  // keys a popup took when pressed: their releases are its too
    std::array<uint8_t, 256> keysDown{};         // keys pressed and not yet released, by code
    uint8_t menuRebuildPending = 0;              // a command asked for the menus to be built again
    uint8_t messagesSwitch = 0;                  // the byte the messages item edits (see SyncMessagesSwitch)
    String typedName;                            // the player name being typed on the GAMES screen
    float gamesDividerScroll = 0.0f;             // the GAMES screen's divider, pixels
    String fatalError;
    String commandLine;                  // what the run options left of the program's command line
    int32_t packageToolExitStatus = -1;  // a package tool ran: 0 it did its work, 1 it failed
    String backgroundName;               // the picture in background, to fetch it again after the cache is emptied
    Timer frameTimer;                    // time step and cap
    Timer frameRateTimer;                // one-second rate window
    Timer titleTimer;                    // restarted on entering the title menu
    Timer splashTimer;                   // restarted when the splash is shown
    BitmapFont fonts[kFontCount];
    OptionMenu menu;
    PointerState pointer;
    ButtonPanel buttonPanel;
    Image* background = nullptr;  // from the image cache
    AppMode mode = AppMode::Startup;
    Image* splashImage = nullptr;  // from the image cache
    Array<String> soundThrottleNames;
    Array<Timer> soundThrottleTimers;
    UsageStats usageStats;
};

extern App app;

// Installs the front end's answers to what gameplay asks of it (game/base/front_end.h); the App's
// constructor calls it.
void InstallAppFrontEnd();

// The game's start once the run options are in force (engine/platform/program_start.h): the
// framework runs app with the game's descriptor and this command line. 0 when it has ended; after
// a package tool, 0 when the tool did its work and 1 when it failed.
int RunGame(const char* commandLine);

// Checks "demo.zip" against the build's expected size and sampled checksum; on failure the fatal
// text is set and the program quits at the next frame.
Result VerifyDataPackage();
// The same for any file and expectations (VerifyDataPackage passes the program's own).
Result VerifyDataPackageFile(const char* path, uint32_t expectedSize, uint32_t expectedChecksum);
// The sampled checksum (engine/files/sampled_checksum.h) of a file as the program names it: the
// checksum the build expects. kOk with the checksum in *checksum and the file's size in *size (cut
// to 32 bits), or the failure of opening or reading.
Result ComputeSampledChecksum(const char* path, uint32_t* checksum, uint32_t* size);

// The menu's change callback: hands every activation to App::OnMenuCommand of the App in context.
uint32_t ForwardMenuEvent(OptionMenu* menu, void* context, int inputCode, const String* pageName,
                          const String* pageTitle, OptionItem* item);
// The looping arc sound of the title screen is playing.
extern uint8_t arcSoundPlaying;

// The option defaults of the settings file (before it is read) and the play-state fields.
void SetDefaultSettings();

// ---- globals of the front end (defined in app/globals.cpp) ----
// The main window, owner of the front end's boxes once the one-time initialisation has run.
extern sys::WindowId mainWindow;
extern bool largeScreen;   // the logical screen is wider than 320 pixels
extern bool keypadDevice;  // a device without a touch screen
// Frame figures.
extern float appFrameRate;          // copy of App::frameRate, which gameplay reads
extern uint8_t playfieldOnlyFrame;  // this frame presents only the play field
extern uint32_t presentedFrames;    // frames presented since start
extern float updateSeconds;         // duration of the last frame's work
extern double presentSeconds;       // duration of the last present
extern double presentSecondsSum;    // over the current one-second window
extern uint32_t presentCount;
extern double averagePresentSeconds;
// Input; gameplay reads it through the front end (app/app_front_end.cpp).
extern int32_t stylusX, stylusY;  // last pointer position
