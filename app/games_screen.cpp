// The GAMES screen: the current saved game, its level package's progress and a chosen level's
// record, with the buttons that switch, create, delete, reset and start.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/failure_notice.h"
#include "app/page_not_opened.h"
#include "app/saved_games.h"
#include "app/tell_a_friend.h"
#include "engine/core/text_format.h"
#include "engine/system/date_format.h"
#include "engine/system/message_box.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/base/virtual_screen.h"
#include "game/play/current_saved_game.h"
#include "game/play/level.h"
#include "game/play/results.h"
#include "game/world/text_names.h"

namespace {

// The screen's button ids.
enum GamesButton : int32_t {
    // The ids start at 0 because HitTest answers -1 for no button. Each must stay unique: the
    // panel's operations by id act on the first match, so a second button with the same number
    // could not be reached.
    kPreviousGame = 0,
    kNextGame = 1,
    kEditName = 2,
    kNewGame = 3,
    kDeleteGame = 4,
    kPreviousPackage = 5,
    kNextPackage = 6,
    kResetPackage = 7,
    kRemovePackage = 8,
    kLevelDown = 9,
    kLevelUp = 10,
    kStart = 11,
    kTellAFriend = 12,
    kStats = 13,
    kClose = 14,
    kLevelDown10 = 15,
    kLevelUp10 = 16,
    kEasier = 17,
    kHarder = 18,
};

// The panel keeps this number in layoutId while it holds this screen's buttons. When another
// screen has laid out its own, or the title menu has set it to 0, the next RunGamesScreen builds
// the layout again.
constexpr int32_t kGamesLayout = 1;
constexpr const char* kTellAFriendLabel = "Tell a friend";
// The product number the tell-a-friend service knows the game by.
constexpr int32_t kTellAFriendProduct = 18;

constexpr float kDividerSpeed = 50.0f;  // pixels per second
// The screen's layout in the virtual screen: the lines' column on a large and on a small screen,
// the row of the first divider, and the three columns of buttons right of the lines.
constexpr int32_t kLinesX = 120, kNarrowLinesX = 60;
constexpr int32_t kFirstDividerY = 60;
constexpr int32_t kLeftButtonsX = 390, kMiddleButtonsX = 440, kRightButtonsX = 490;

// The names of difficulties 0 to 3 follow one another in the language table, so the number is
// simply added to the first one's index. A larger number gives an empty string instead of reading
// some unrelated text.
const char* DifficultyName(uint32_t difficulty) {
    return difficulty <= 3 ? languageTable.GetText(Text::Difficulties + static_cast<int32_t>(difficulty)) : "";
}

// The second button, No, is the default, so pressing Enter without reading does not delete or
// reset anything. Every answer but Yes counts as a refusal.
bool AskYesNo(int32_t text, int32_t caption) {
    const uint32_t style = msgStylePlain | sys::mb::YesNo | sys::mb::IconQuestion | sys::mb::DefaultButton2;
    return sys::ShowMessageBox(mainWindow, languageTable.GetText(text), languageTable.GetText(caption), style) ==
           sys::Answer::Yes;
}

// A language text with one argument, formatted through the checked formatter.
// Its width.
template <typename T>
int32_t DrawLine(BitmapFont& font, int32_t x, int32_t y, int32_t text, const T& value) {
    char line[256];
    FormatText(line, languageTable.GetText(text), value);
    return font.DrawText(x, y, 0, line);
}

}  // namespace

// What every part of the GAMES screen's picture draws with.
struct App::GamesPage {
    // A reference, so the page is only good while the application's fonts are. DrawGamesScreen
    // builds a new page for each picture and passes it down; nothing keeps it.
    BitmapFont& font;  // the lines' font, fonts[kTextFont]
    int32_t x;         // the lines' left edge
    int32_t lineHeight;
    bool compact;    // the shorter list (see RunGamesScreen)
    Image* divider;  // null when the picture is missing
    int32_t scroll;  // the divider's turn, pixels
};

// One call either handles a tap (act) or draws the screen, never both. The layout is made first in
// both cases, so that even a tap arriving before the first picture has buttons to test. The result
// is true only when a tap hit a button.
bool App::RunGamesScreen(bool act) {
    // A small screen has no room for the full list (it ran off the bottom at 320 by 240): it leaves
    // out what a keypad device leaves out, and its buttons follow the shorter list.
    const bool compact = keypadDevice || !largeScreen;
    if (buttonPanel.layoutId != kGamesLayout) LayOutGamesButtons(compact);
    if (act) return ActOnGamesTap();
    DrawGamesScreen(compact);
    return false;
}

void App::LayOutGamesButtons(bool compact) {
    // The rows below are counted in text lines and have to match what DrawSavedGameLines and
    // DrawPackageLines draw. Adding or removing a line there means changing the counts here too,
    // or the arrows will stand beside the wrong text.
    const int32_t lineHeight = fonts[kTextFont].GetLineHeight();
    const int32_t gap = largeScreen ? ScaleToScreenX(4) : 0;
    buttonPanel.ClearLayout(16);
    buttonPanel.layoutId = kGamesLayout;
    const Image* small = buttonPanel.GetPicture(ButtonPanel::kSmallImage);
    const int32_t smallWidth = small != nullptr ? small->width : 0;
    // Leaves room for two small buttons left of the lines. With buttons 20 wide and a gap of 4, x0
    // is 56 pixels left of the lines and x1 32 pixels left, so the second button ends 12 pixels
    // before the text. On a small screen the gap is 0 and the second button ends 2 pixels before
    // it.
    const int32_t x0 = largeScreen ? VirtualToScreenX(kLinesX) - 2 * smallWidth - 4 * gap
                                   : VirtualToScreenX(kNarrowLinesX) - 2 * (smallWidth + 1);
    const int32_t x1 = x0 + smallWidth + gap;
    // The first divider takes about one line, so the saved game's name comes one line below it.
    const int32_t y0 = VirtualToScreenY(kFirstDividerY) + lineHeight;
    // The difficulty line: the name stands above it, and in the full list the two dates as well,
    // hence 1 or 3 lines.
    const int32_t y1 = y0 + (compact ? 1 : 3) * lineHeight;
    // The package's name: after the difficulty line comes a divider of one line, which makes 2 + 1
    // or 4 + 1 lines from the saved game's name.
    const int32_t y2 = y0 + (compact ? 3 : 5) * lineHeight;
    // The chosen level's number: the package has six lines in the compact list and eight in the
    // full one, and another divider follows, hence 7 or 9.
    const int32_t y3 = y2 + (compact ? 7 : 9) * lineHeight;
    const int32_t y4 = y3 + lineHeight + gap;
    const int32_t small_ = ButtonPanel::kSmallImage, medium = ButtonPanel::kMediumImage,
                  large = ButtonPanel::kLargeImage;
    buttonPanel.Add(kPreviousGame, x0, y0, small_, "<");
    buttonPanel.Add(kNextGame, x1, y0, small_, ">");
    // The player renames their saved game by typing: a tap starts the editing, the next ends it.
    buttonPanel.Add(kEditName, VirtualToScreenX(kLeftButtonsX), y0, medium,
                    languageTable.GetText(Text::EditNameButton));
    buttonPanel.Add(kNewGame, VirtualToScreenX(kMiddleButtonsX), y0, medium,
                    languageTable.GetText(Text::NewGameButton));
    buttonPanel.Add(kDeleteGame, VirtualToScreenX(kRightButtonsX), y0, medium,
                    languageTable.GetText(Text::DeleteButton));
    buttonPanel.Add(kEasier, x0, y1, small_, "<");
    buttonPanel.Add(kHarder, x1, y1, small_, ">");
    buttonPanel.Add(kPreviousPackage, x0, y2, small_, "<");
    buttonPanel.Add(kNextPackage, x1, y2, small_, ">");
    buttonPanel.Add(kResetPackage, VirtualToScreenX(kMiddleButtonsX), y2, medium,
                    languageTable.GetText(Text::ResetButton));
    buttonPanel.Add(kRemovePackage, VirtualToScreenX(kRightButtonsX), y2, medium,
                    languageTable.GetText(Text::DeleteButton));
    buttonPanel.Add(kLevelDown, x0, y3, small_, "<");
    buttonPanel.Add(kLevelUp, x1, y3, small_, ">");
    buttonPanel.Add(kStart, VirtualToScreenX(kMiddleButtonsX), y3, large, languageTable.GetText(Text::StartButton));
    buttonPanel.Add(kLevelDown10, x0, y4, small_, "<<");
    buttonPanel.Add(kLevelUp10, x1, y4, small_, ">>");
    buttonPanel.Add(kStats, VirtualToScreenX(kMiddleButtonsX), y3 + VirtualToScreenY(50), large,
                    languageTable.GetText(Text::Stats));
    // The tell-a-friend form has no place of its own: it sits under the statistics button, whose
    // service it shares.
    buttonPanel.Add(kTellAFriend, VirtualToScreenX(kMiddleButtonsX), y3 + VirtualToScreenY(100), large,
                    kTellAFriendLabel);
    buttonPanel.Add(kClose, VirtualToScreenX(575), VirtualToScreenY(24), medium, "x");
}

// Disabled buttons never get this far, because HitTest passes over them. The result says that a
// button was hit, not that its action succeeded: a question answered with No still returns true.
bool App::ActOnGamesTap() {
    const int32_t id = buttonPanel.HitTest(pointer.x, pointer.y);
    if (id < 0) return false;
    switch (id) {
        case kPreviousGame: PreviousSavedGame(); break;
        case kNextGame: NextSavedGame(); break;
        case kEditName:
            SetNameEditing(!nameEditing);
            PlayMenuSound(1);
            break;
        case kNewGame:
            CreateSavedGame(true);
            selectedLevel = CurrentPackageLevelIndex();
            // While a name is being edited the screen shows typedName and not the saved game's own
            // name, so it has to follow the new game or the old text would stay on view.
            typedName = gameState.savedGameName;
            PlayMenuSound(1);
            break;
        case kDeleteGame:
            if (AskYesNo(Text::DeleteGameQuestion, Text::DeleteGameCaption)) {
                DeleteCurrentSavedGame();
                selectedLevel = CurrentPackageLevelIndex();
                PlayMenuSound(1);
            }
            break;
        case kResetPackage:
            if (AskYesNo(Text::ResetPackageQuestion, Text::ResetPackageCaption)) {
                PackageProgress* entry = GetCurrentPackageProgress();
                if (entry != nullptr) {
                    entry->SetDefaults();
                    PlayMenuSound(1);
                    // The reset changes how far the player has come, so the selection moves to the
                    // entry's own level; otherwise it could still point at a level from before the
                    // reset.
                    selectedLevel = entry->levelIndex;
                }
            }
            break;
        case kRemovePackage:
            // The order of the two conditions matters: the removal runs only after a Yes, and the
            // refresh and the new selection only after a removal that worked.
            if (AskYesNo(Text::RemovePackageQuestion, Text::RemovePackageCaption) && RemoveCurrentPackageProgress()) {
                RefreshCurrentPackageInfo();
                PlayMenuSound(1);
                selectedLevel = CurrentPackageLevelIndex();
            }
            break;
        case kPreviousPackage: PreviousPackage(); break;
        case kNextPackage: NextPackage(); break;
        case kLevelDown: LevelDown(1); break;
        case kLevelUp: LevelUp(1); break;
        case kLevelDown10: LevelDown(10); break;
        case kLevelUp10: LevelUp(10); break;
        case kEasier: PreviousDifficulty(); break;
        case kHarder: NextDifficulty(); break;
        case kStart: StartGame(); break;
        case kClose: CloseGamesScreen(); break;
        case kStats: OnStatsButton(); break;
        // How the sending went is not known here; ReportTellAFriend tells the player.
        case kTellAFriend: ShowTellAFriendDialog(mainWindow, kTellAFriendProduct, gameState.savedGameName, ""); break;
        default: break;
    }
    return true;
}

// Ends in one of three ways: an upload, the statistics page in the browser, or nothing. Which
// question is asked depends on whether a completed level still has a result to send.
void App::OnStatsButton() {
    if (!quitPending) PlaySound("menu.wav", false, 0, false, 100);
    // Without a server neither the upload nor the page can go anywhere: the player hears where the
    // server is set, and is asked nothing first (either question would promise what cannot happen).
    if (GetStatsHostAddress().IsEmpty()) {
        ShowNotice(languageTable.GetText(Text::NoStatsServer));
        return;
    }
    const PackageProgress* entry = GetCurrentPackageProgress();
    bool anyUnsent = false, anySent = false;
    if (entry != nullptr) {
        // Both limits are needed: levels from levelIndex on are not completed, and there may be
        // fewer records than completed levels. With levelIndex 3 and submitted values 1, 0, 1 both
        // flags become true, so the upload is offered, and a page opened after a No still carries
        // the saved game's id.
        for (int32_t i = 0; i < entry->records.Count() && i < entry->levelIndex; ++i) {
            if (entry->records[i].submitted == 0) anyUnsent = true;
            else anySent = true;
        }
    }
    // Results not yet sent are offered for upload; declining opens the page as the other question
    // does.
    bool upload = false;
    if (anyUnsent) {
        upload = sys::ShowMessageBox(mainWindow, languageTable.GetText(Text::SendResultsQuestion),
                                     languageTable.GetText(Text::SendResultsCaption),
                                     msgStylePlain | sys::mb::IconQuestion | sys::mb::YesNo) == sys::Answer::Yes;
    } else if (sys::ShowMessageBox(mainWindow, languageTable.GetText(Text::OpenStatsPageQuestion),
                                   languageTable.GetText(Text::OpenStatsPageCaption),
                                   msgStylePlain | sys::mb::OkCancel | sys::mb::IconInformation) ==
               sys::Answer::Cancel) {
        return;
    }
    if (upload) {
        // From here the upload shows itself on the GAMES screen: DrawLevelLines draws its counts
        // while it runs, and DrawGamesScreen applies the results once it no longer does.
        SubmitOnlineStats();
        return;
    }
    RequestSuspend();
    String page = GetStatsScriptAddress();
    // The page is told which saved game to show only when some of its results have been sent;
    // otherwise the address goes out without the game's id.
    if (anySent) {
        UrlAddParam(page, "Action", "LoginSubmit");
        UrlAddParam(page, "GameGUID", currentSavedGame.guid.c_str());
    }
    UrlAddParam(page, "pid", "qzp");
    if (!ShellOpen(mainWindow, page.c_str(), 5, true))
        TellPageNotOpened(mainWindow, Text::StatsPageNotOpened, page.c_str());
}

void App::ReportTellAFriend() {
    std::string reason;
    bool logged = false;
    // Any report other than Sent or NotSent shows nothing, so calling this with nothing to tell
    // does no harm.
    const TellAFriendReport report = TakeTellAFriendReport(&reason, &logged);
    if (report == TellAFriendReport::Sent) {
        ShowNotice(languageTable.GetText(Text::TellAFriendSent));
    } else if (report == TellAFriendReport::NotSent) {
        // The notice's String is a temporary that lives until ShowNotice returns, so its
        // characters may be used during the call but must not be kept by pointer afterwards.
        ShowNotice(
            FailureNotice(logged, Text::TellAFriendNotSent, Text::TellAFriendNotSentBecause, reason.c_str()).c_str());
    }
}

void App::DrawUploadLines(const GamesPage& page, int32_t y) {
    char counts[96];
    // The three counts are loaded one after another, so while the upload is running they may
    // belong to slightly different moments. They are for display only.
    std::snprintf(counts, sizeof counts, "Submitting %d of %d (%d failed)", static_cast<int32_t>(statsSentCount.load()),
                  static_cast<int32_t>(statsTotalCount.load()), static_cast<int32_t>(statsFailedCount.load()));
    const char* const lines[] = {"*** PLEASE WAIT ***",
                                 counts,
                                 "",
                                 "Exit GAMES screen to cancel submit.",
                                 "If trouble submitting try opening",
                                 "a webpage in Internet Explorer first.",
                                 "Limit of 20 stats submitted at once."};
    for (const char* line : lines) {
        page.font.DrawText(page.x, y, 0, line);
        y += page.lineHeight;
    }
}

// Draws from top to bottom, each part returning the y at which the next one starts. The buttons
// are drawn before UpdateGamesButtons sets their states, so a change of state is seen one frame
// later.
void App::DrawGamesScreen(bool compact) {
    if (!gameState.zoomActive) PreloadStep();
    DrawBackground();
    // A keypad device shows no buttons, though the layout exists there too.
    if (!keypadDevice) buttonPanel.Draw(&backBuffer, &fonts[kSmallFont], pointer.x, pointer.y);

    Image* divider = nullptr;
    GetImage("gui\\div_metal_short.bmp", &divider);
    // At 50 pixels per second a frame of 0.02 seconds moves the picture by one pixel. Past the
    // full width the scroll starts again from 0; a value equal to the width is let through, and
    // DrawDivider then draws the picture unscrolled. Without a picture the scroll stays at 0.
    gamesDividerScroll += frameTime * kDividerSpeed;
    if (divider == nullptr || gamesDividerScroll > static_cast<float>(divider->width)) gamesDividerScroll = 0.0f;
    const GamesPage page{fonts[kTextFont],
                         largeScreen ? VirtualToScreenX(kLinesX) : VirtualToScreenX(kNarrowLinesX),
                         fonts[kTextFont].GetLineHeight(),
                         compact,
                         divider,
                         static_cast<int32_t>(gamesDividerScroll)};

    fonts[kTitleFont].DrawText(page.x, VirtualToScreenY(30), 0, languageTable.GetText(Text::GamesHeading));
    int32_t y = DrawGamesDivider(page, VirtualToScreenY(kFirstDividerY));
    y = DrawSavedGameLines(page, y);
    y = DrawGamesDivider(page, y);

    const PackageProgress* entry = GetCurrentPackageProgress();
    const int32_t levelCount = gameState.levelNames.Count();
    if (entry != nullptr) y = DrawPackageLines(page, y, *entry);
    // DrawLevelLines reads the level's name by this index without checking it again, so the range
    // test has to come first. Without a package or a valid selection the button states also stay
    // as they were.
    if (entry == nullptr || selectedLevel < 0 || selectedLevel >= levelCount) return;
    const bool uploading = DrawLevelLines(page, y, *entry);
    // Results are applied only while no upload is running, and before the button states are worked
    // out.
    if (!uploading) ApplyStatsUploadResults();
    if (!compact && !uploading) {
        char line[96];
        std::snprintf(line, sizeof line, "GameID: %s", currentSavedGame.guid.c_str());
        fonts[kSmallFont].DrawText(2, height - 2 - fonts[kSmallFont].GetLineHeight(), 0, line);
    }
    UpdateGamesButtons(*entry);
}

// The picture goes in the middle of a gap one line high. The halves are whole numbers, so a line
// height of 15 moves y by 14. The gap is kept when the picture is missing, which holds the later
// lines beside their buttons.
int32_t App::DrawGamesDivider(const GamesPage& page, int32_t y) {
    y += page.lineHeight / 2;
    DrawDivider(page.divider, y, page.scroll);
    return y + page.lineHeight / 2;
}

int32_t App::DrawSavedGameLines(const GamesPage& page, int32_t y) {
    const SavedGame& game = currentSavedGame;
    const int32_t x = page.x, lineHeight = page.lineHeight;
    BitmapFont& font = page.font;
    if (nameEditing) {
        // While typing, the name shows the typed text and a blinking cursor after it.
        char line[256];
        FormatText(line, languageTable.GetText(Text::NameLine), typedName.c_str());
        const int32_t typedWidth = font.DrawText(x, y, 0, line);
        // The timer is counted in half seconds and the cursor shows on the odd ones: at 1.7
        // seconds the count is 3, so it is visible, and at 2.1 it is 4, so it is not.
        if (static_cast<int32_t>(titleTimer.GetSeconds() * 2.0f) % 2 == 1) font.DrawText(x + typedWidth, y, 0, "_");
    } else {
        DrawLine(font, x, y, Text::NameLine, gameState.savedGameName.c_str());
    }
    y += lineHeight;
    if (!page.compact) {
        const struct {
            int32_t label;
            const sys::TimeRecord* time;
        } dates[] = {{Text::CreatedLine, &game.created}, {Text::PlayedLine, &game.lastPlayed}};
        // A date that cannot be shown leaves its line empty, so the lines stay beside their buttons.
        for (const auto& line : dates) {
            std::string date, time;
            if (sys::FormatLocalDateAndTime(*line.time, &date, &time)) {
                char text[256];
                std::snprintf(text, sizeof text, "%s: %s %s", languageTable.GetText(line.label), date.c_str(),
                              time.c_str());
                font.DrawText(x, y, 0, text);
            }
            y += lineHeight;
        }
    }
    // This line belongs beside the easier and harder arrows, whose row LayOutGamesButtons works
    // out as y1.
    DrawLine(font, x, y, Text::DifficultyLine, DifficultyName(game.difficulty));
    return y + lineHeight;
}

int32_t App::DrawPackageLines(const GamesPage& page, int32_t y, const PackageProgress& entry) {
    const int32_t x = page.x, lineHeight = page.lineHeight;
    BitmapFont& font = page.font;
    char packageLine[128];
    FormatText(packageLine, languageTable.GetText(Text::PackageLine), entry.name.c_str());
    font.DrawText(x, y, 0, packageLine);
    y += lineHeight;
    int32_t gold = 0, silver = 0, bronze = 0, events = 0;
    // Gives back the rating text and fills in the four counts, which are not drawn until further
    // down. The text may be null and is then shown as empty.
    const char* rating = RatePackage(entry, &gold, &silver, &bronze, &events);
    // Level indexes start at 0 and the player's numbers at 1, so index 4 is shown as level 5.
    DrawLine(font, x, y, Text::LevelReachedLine, static_cast<int32_t>(entry.levelIndex) + 1);
    y += lineHeight;
    DrawLine(font, x, y, Text::TimesCompletedLine, static_cast<int32_t>(entry.completions));
    y += lineHeight;
    DrawLine(font, x, y, Text::RatingLine, rating != nullptr ? rating : "");
    y += lineHeight;
    if (!page.compact) {
        char line[256];
        FormatText(line, languageTable.GetText(Text::TanksLine), static_cast<int32_t>(entry.redTank),
                   static_cast<int32_t>(entry.blueTank));
        font.DrawText(x, y, 0, line);
        y += lineHeight;
        FormatText(line, languageTable.GetText(Text::AmmoLine), static_cast<int32_t>(entry.ammo[0]),
                   static_cast<int32_t>(entry.ammo[1]), static_cast<int32_t>(entry.ammo[2]));
        font.DrawText(x, y, 0, line);
        y += lineHeight;
    }
    char medals[256];
    FormatText(medals, languageTable.GetText(Text::MedalsLine), gold, silver, bronze);
    font.DrawText(x, y, 0, medals);
    y += lineHeight;
    DrawLine(font, x, y, Text::BonusEventsLine, events);
    return y + lineHeight;
}

// Returns true when the progress of an upload was drawn in place of the level's lines; the caller
// then leaves the results and the game's id alone. The caller must already have checked that
// selectedLevel names a level.
bool App::DrawLevelLines(const GamesPage& page, int32_t y, const PackageProgress& entry) {
    const int32_t x = page.x, lineHeight = page.lineHeight;
    BitmapFont& font = page.font;
    // A completed level shows its record, when there is one for it.
    const LevelRecord* record = nullptr;
    int32_t status = Text::NextToPlay;
    // With levelIndex 5, level 5 is the next to play, 6 is not reached yet and 4 is completed.
    // Level 4 has a record only if the list holds at least five; otherwise it is shown as
    // completed without one.
    if (selectedLevel > entry.levelIndex) {
        status = Text::NotReachedYet;
    } else if (selectedLevel < entry.levelIndex) {
        status = Text::Completed;
        if (selectedLevel < entry.records.Count()) record = &entry.records[selectedLevel];
    }
    int32_t medalIndex = -1;  // gold, silver, bronze
    if (record != nullptr) {
        const Medal medal = GetLevelMedal(*record);
        // Whatever is neither gold nor silver takes the bronze index. The index stays -1 only
        // without a record, so a test for 0 or more also proves that the record can be used.
        medalIndex = medal == Medal::Gold ? 0 : medal == Medal::Silver ? 1 : 2;
    }
    Image* trophy = nullptr;
    if (medalIndex >= 0 && largeScreen) {
        static const char* const kTrophies[] = {"gui\\trophy gold.bmp", "gui\\trophy silver.bmp",
                                                "gui\\trophy bronze.bmp"};
        if (GetImage(kTrophies[medalIndex], &trophy) && trophy != nullptr) {
            // The trophy is placed by its right edge, so pictures of different widths all end the
            // same distance before the text. It is drawn ahead of the upload check and therefore
            // stays on view during an upload.
            const int32_t right = x - ScaleToScreenX(4);
            backBuffer.BlitKeyed(*trophy, right - trophy->width, VirtualToScreenY(370), 0);
        }
    }

    y = DrawGamesDivider(page, y);

    if (IsStatsUploadRunning()) {
        DrawUploadLines(page, y);
        return true;
    }
    DrawLine(font, x, y, Text::LevelLine, selectedLevel + 1);
    y += lineHeight;
    // Cleared first, so that the line has an ending even if no name is written into it.
    char baseName[32] = {};
    GetFileBaseName(gameState.levelNames[selectedLevel].c_str(), baseName, sizeof baseName);
    DrawLine(font, x, y, Text::NameLine, baseName);
    y += lineHeight;
    // The width is kept because on a small screen the trophy is placed 2 pixels after this text.
    const int32_t statusWidth = DrawLine(font, x, y, Text::StatusLine, languageTable.GetText(status));
    if (medalIndex >= 0 && !largeScreen) {
        // On a small screen the big trophy's place is taken by the level buttons: the small one
        // follows the status.
        if (GetImage(GetSmallTrophyName(GetLevelMedal(*record)), &trophy) && trophy != nullptr)
            backBuffer.BlitKeyed(*trophy, x + statusWidth + 2, y + lineHeight - trophy->height, 0);
    }
    y += lineHeight;
    if (record != nullptr) DrawLevelRecord(page, y, *record);
    return false;
}

void App::DrawLevelRecord(const GamesPage& page, int32_t y, const LevelRecord& record) {
    const int32_t x = page.x, lineHeight = page.lineHeight;
    BitmapFont& font = page.font;
    const uint32_t points = record.levelPoints;
    // The time is stored in tenths of a second: 754 becomes 75.4.
    const float seconds = static_cast<float>(record.timeTenths) * 0.1f;
    // The compact list has one line for the whole record, such as "1200 pts 75.4s" followed by the
    // difficulty's name. The full list spreads it over four lines.
    if (page.compact) {
        char line[128];
        std::snprintf(line, sizeof line, "%u pts %.1fs %s", points, static_cast<double>(seconds),
                      DifficultyName(record.difficulty));
        font.DrawText(x, y, 0, line);
    } else {
        DrawLine(font, x, y, Text::PointsLine, points);
        y += lineHeight;
        DrawLine(font, x, y, Text::TimeLine, seconds);
        y += lineHeight;
        // An unknown difficulty leaves its line empty, but y still moves on, so the line about
        // sending keeps its place.
        if (record.difficulty <= 3) DrawLine(font, x, y, Text::DifficultyLine, DifficultyName(record.difficulty));
        y += lineHeight;
        DrawLine(font, x, y, Text::SentOnlineLine, record.submitted == 0 ? "No" : languageTable.GetText(Text::SentYes));
    }
}

// Runs with every full picture, so the states follow a switch of game or package without the
// actions having to set them. HitTest reads them at the next tap.
void App::UpdateGamesButtons(const PackageProgress& entry) {
    buttonPanel.SetButtonEnabled(kRemovePackage, !IsBuiltInPackage(entry.name.c_str()));
    // With a single saved game there is nothing to switch to, and the last one cannot be deleted.
    const bool severalGames = gameState.savedGameNames.Count() >= 2;
    buttonPanel.SetButtonEnabled(kDeleteGame, severalGames);
    buttonPanel.SetButtonEnabled(kPreviousGame, severalGames);
    buttonPanel.SetButtonEnabled(kNextGame, severalGames);
    const bool severalPackages = currentSavedGame.entries.Count() != 1;
    buttonPanel.SetButtonEnabled(kPreviousPackage, severalPackages);
    buttonPanel.SetButtonEnabled(kNextPackage, severalPackages);
    buttonPanel.SetButtonEnabled(kLevelDown, entry.levelIndex != 0);
    buttonPanel.SetButtonEnabled(kLevelUp, entry.levelIndex != 0);
    // The steps of ten need more than ten completed levels: at levelIndex 10 they are off, at 11
    // they are on.
    buttonPanel.SetButtonEnabled(kLevelDown10, entry.levelIndex > 10);
    buttonPanel.SetButtonEnabled(kLevelUp10, entry.levelIndex > 10);
    // A missing package is tested first, so its label wins whichever level is chosen. After that
    // the next level to play gets the start label and any other selection the replay label.
    const int32_t startLabel = !entry.available                    ? Text::MissingButton
                               : selectedLevel == entry.levelIndex ? Text::StartButton
                                                                   : Text::ReplayButton;
    buttonPanel.SetButtonText(kStart, languageTable.GetText(startLabel));
}
