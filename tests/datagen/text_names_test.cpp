// Every name of game/world/text_names.h holds the text it was made from: the words in the table
// below pick out one text of the English file, and the name's number is that text's, so a name can
// never point at the wrong text, a look-alike's neither; and a name the table lacks fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/language_table.h"
#include "game/world/text_names.h"
#include "tests/datagen/generated_files.h"

namespace {

// Checks one table of rows from three sides. Each row pairs a number compiled in from the header
// with words that are looked up in the English file at run time, and the first test joins the two.
// The other tests read the header again as plain text, since C++ cannot list the constants of a
// namespace, and compare what they parse with the rows and with the count. So the header comes in
// twice, once through the compiler and once through a regular expression. The tests share just the
// constant table and the helpers, build their own maps and can run in any order.
struct NamedText {
    // The identifier as spelled in the row, made by the macro. It has to match the spelling the
    // regular expression captures from the header, because the second test looks rows up by it.
    const char* name;
    // Taken from the compiled constant, so renumbering the header needs no edit here. If a number
    // moves to a different text, the row's words no longer fit it and the first test fails.
    int32_t number;
    // The English text, or for a long one its opening words, enough of them that no other text of
    // the English file starts with them.
    const char* english;
};

// One token gives both the string and the constant, so a row cannot show one name and hold the
// number of another: NAMED(Play, "Play") becomes NamedText { "Play", Text::Play, "Play" }. A row
// whose name has gone from the header stops the build. The expansion has no comma at its end, so
// each row brings its own.
#define NAMED(name, english) \
    NamedText { #name, Text::name, english }

// The order of the rows carries no meaning, as the tests go through maps or search the whole
// English file. Rows may share their words, as GameName and TitlePageTitle do with "Glimmerball",
// but not their number. Spaces and line ends at the start of the words count: "\r\n\r\nStart the
// game anyway?" has to begin with both line breaks to match.
const NamedText kNamedTexts[] = {
    NAMED(DataPackageMissing, "The game data file demo.zip was not found beside the"),
    NAMED(GameName, "Glimmerball"),
    NAMED(LowMemoryQuestion, "Glimmerball found only %.1f MB of free memory and storage,"),
    NAMED(StartAnyway, "\r\n\r\nStart the game anyway?"),
    NAMED(LowMemoryCaption, "Low Memory"),
    NAMED(LowMemoryWarning, "Memory is running low, so the game may slow down or stop."),
    NAMED(LanguageNoticeCaption, "Glimmerball"),
    NAMED(LanguageNotice, "Glimmerball uses the language of your system when a"),
    NAMED(TitlePage, "Title"),
    NAMED(TitlePageTitle, "Glimmerball"),
    NAMED(OptionsPageTitle, "Options"),
    NAMED(PausePage, "Pause"),
    NAMED(PausePageTitle, "Paused"),
    NAMED(Exit, "Exit"),
    NAMED(Minimise, "Minimise"),
    NAMED(Play, "Play"),
    NAMED(PlayHelp, "Pick a saved game and start playing"),
    NAMED(Options, "Options"),
    NAMED(OptionsHelp, "Controls, display, sound and more"),
    NAMED(Extras, "Extras"),
    NAMED(ExtrasHelp, "Build your own levels"),
    NAMED(Info, "Info"),
    NAMED(InfoHelp, "About the game and how to play"),
    NAMED(Farewells, "Leaving so soon?"),
    NAMED(Controls, "Controls"),
    NAMED(ControlsHelp, "Keys and steering speed"),
    NAMED(Display, "Display"),
    NAMED(DisplayHelp, "Ball outline, effects and speed"),
    NAMED(Gameplay, "Gameplay"),
    NAMED(GameplayHelp, "Hints, language and ball rules"),
    NAMED(Sound, "Sound"),
    NAMED(SoundHelp, "Volume, stereo and sample rate"),
    NAMED(Stats, "Stats"),
    NAMED(StatsHelp, "Level stats and online results"),
    NAMED(Back, "Back"),
    NAMED(BackHelp, "Return to the previous menu"),
    NAMED(ItemBadges, "Item Badges"),
    NAMED(ItemBadgesHelp, "Mark good and bad falling items"),
    NAMED(BonusMessages, "Bonus Messages"),
    NAMED(BonusMessagesHelp, "Bonus texts that burst into sparks"),
    NAMED(Performance, "Performance"),
    NAMED(PerformanceHelp, "Frame rate and screen updates"),
    NAMED(GoBackOneMenu, "Go back one menu"),
    NAMED(MetalSounds, "Metal Sounds"),
    NAMED(MetalSoundsHelp, "Metal bricks ring when they are hit"),
    NAMED(MusicCaption, "Music Caption"),
    NAMED(MusicCaptionHelp, "Show the track name during play"),
    NAMED(EffectsVolume, "Effects Volume"),
    NAMED(EffectsVolumeHelp, "How loud the sound effects are"),
    NAMED(MusicVolume, "Music Volume"),
    NAMED(MusicVolumeHelp, "How loud the music is"),
    NAMED(Resume, "Resume"),
    NAMED(ResumeHelp, "Back to the game"),
    NAMED(MinimiseHelp, "Put the game aside for a while"),
    NAMED(PauseOptionsHelp, "Change the game's options"),
    NAMED(EndGame, "End Game"),
    NAMED(EndGameHelp, "Leave this level for the title menu"),
    NAMED(LevelEditor, "Level Editor"),
    NAMED(LevelEditorHelp, "Build and save your own levels"),
    NAMED(SteerRampHelp, "Time the keys take to reach full speed"),
    NAMED(RedefineKeys, "Redefine Keys"),
    NAMED(RedefineKeysHelp, "Choose your own keys"),
    NAMED(SteerSpeed, "Steer Speed"),
    NAMED(SteerSpeedHelp, "How fast the keys move the paddle"),
    NAMED(SteerRamp, "Steer Ramp"),
    NAMED(StarField, "Star Field"),
    NAMED(StarFieldHelp, "Stars, and a paddle built from stars"),
    NAMED(SpaceGas, "Space Gas"),
    NAMED(SpaceGasHelp, "Drifting clouds of gas behind play"),
    NAMED(ItemMorph, "Item Morph"),
    NAMED(ItemMorphHelp, "Broken bricks morph into their items"),
    NAMED(Shatter, "Shatter"),
    NAMED(ShatterHelp, "Pictures burst into glittering pixels"),
    NAMED(FrameRateCap, "FPS Limit"),
    NAMED(FrameRateCapHelp, "Top frame rate; below 10 means none"),
    NAMED(BackToDisplay, "Back to the Display options"),
    NAMED(BallAtPaddle, "Ball at Paddle"),
    NAMED(BallAtPaddleHelp, "New balls appear above the paddle"),
    NAMED(BallCollisions, "Ball Collisions"),
    NAMED(BallCollisionsHelp, "Balls bounce off each other"),
    NAMED(ShowFrameRate, "Show FPS"),
    NAMED(ShowFrameRateHelp, "Show frame rate and memory use"),
    NAMED(LevelStats, "Level Stats"),
    NAMED(LevelStatsHelp, "Stats line in play; pause when away"),
    NAMED(OnlineStats, "Online Stats"),
    NAMED(OnlineStatsHelp, "Send your level results online"),
    NAMED(SendAgain, "Send Again"),
    NAMED(SendAgainHelp, "Resend this package's results"),
    NAMED(ResetHints, "Reset Hints"),
    NAMED(ResetHintsHelp, "Show every hint again"),
    NAMED(PlayfieldOnly, "Play Field Only"),
    NAMED(PlayfieldOnlyHelp, "Mostly redraw just the play field"),
    NAMED(FullRedraw, "Full Redraw"),
    NAMED(FullRedrawHelp, "Whole screen every N frames (0: always)"),
    NAMED(CompareFrames, "Compare Frames"),
    NAMED(CompareFramesHelp, "Only send the pixels that changed"),
    NAMED(BallOutline, "Ball Outline"),
    NAMED(BallOutlineHelp, "White outline around balls and paddle"),
    NAMED(Effects, "Effects"),
    NAMED(EffectsHelp, "Stars, gas, morphs and sparks"),
    NAMED(Stereo, "Stereo"),
    NAMED(StereoHelp, "Stereo sound; restarts the sound"),
    NAMED(SampleRate, "Sample Rate"),
    NAMED(SampleRateHelp, "Higher rates sound better but cost more"),
    NAMED(Hints, "Hints"),
    NAMED(HintsHelp, "Helpful popups while you play"),
    NAMED(ReadyWhenYouAre, "Ready when you are!"),
    NAMED(MenuFooter, "Choose with the arrows or the mouse"),
    NAMED(SwitchOn, "On"),
    NAMED(SwitchOff, "Off"),
    NAMED(NoKey, "None"),
    NAMED(PrimaryButtonKey, "Space"),
    NAMED(JumpLeftButtonKey, "Home"),
    NAMED(JumpRightButtonKey, "End"),
    NAMED(BackButtonKey, "Escape"),
    NAMED(FastButtonKey, "Left Alt"),
    NAMED(ActionButtonKey, "Keypad Enter"),
    NAMED(LeftKey, "Left"),
    NAMED(UpKey, "Up"),
    NAMED(RightKey, "Right"),
    NAMED(DownKey, "Down"),
    NAMED(DeleteKey, "Delete"),
    NAMED(PageDownKey, "Page Down"),
    NAMED(SpaceKey, "Space"),
    NAMED(EnterKey, "Enter"),
    NAMED(EscapeKey, "Escape"),
    NAMED(BackspaceKey, "Backspace"),
    NAMED(TabKey, "Tab"),
    NAMED(CapsLockKey, "Caps Lock"),
    NAMED(ShiftKey, "Shift"),
    NAMED(ControlKey, "Ctrl"),
    NAMED(BoxYes, "Yes"),
    NAMED(BoxNo, "No"),
    NAMED(BoxOk, "OK"),
    NAMED(SetKeys, "Set Keys"),
    NAMED(DefaultKeys, "Defaults"),
    NAMED(ActionColumn, "Action"),
    NAMED(KeyColumn, "Key"),
    NAMED(PressKeyFor, "Press a key for %s (tap: none)"),
    NAMED(NoLevelPackage, "This saved game has no level package, so the game cannot go"),
    NAMED(PlayerNameRule, "A player name needs 4 to 16 letters, digits or spaces."),
    NAMED(PlayerNameCaption, "Player Name"),
    NAMED(GamesTourQuestion, "Welcome to the Games screen! Would you like a quick tour?"),
    NAMED(EditNameButton, "Name"),
    NAMED(NewGameButton, "New"),
    NAMED(DeleteButton, "Del"),
    NAMED(ResetButton, "Reset"),
    NAMED(StartButton, "Start"),
    NAMED(DeleteGameQuestion, "Delete this saved game for good?"),
    NAMED(DeleteGameCaption, "Delete Saved Game"),
    NAMED(ResetPackageQuestion, "Reset your progress in this level package? All its level"),
    NAMED(ResetPackageCaption, "Reset Package"),
    NAMED(RemovePackageQuestion, "Remove this level package from your saved game? Its results"),
    NAMED(RemovePackageCaption, "Remove Package"),
    NAMED(SendResultsQuestion, "Some of your level results have not been sent yet. Send"),
    NAMED(SendResultsCaption, "Online Statistics"),
    NAMED(OpenStatsPageQuestion, "All your level results have been sent. Open the statistics"),
    NAMED(OpenStatsPageCaption, "Online Statistics"),
    NAMED(Difficulties, "Easy"),
    NAMED(GamesHeading, "Games"),
    NAMED(NameLine, "Name: %s"),
    NAMED(DifficultyLine, "Difficulty: %s"),
    NAMED(PackageLine, "Package: %s"),
    NAMED(LevelReachedLine, "Level reached: %d"),
    NAMED(TimesCompletedLine, "Times completed: %d"),
    NAMED(RatingLine, "Rating: %s"),
    NAMED(TanksLine, "Tanks: red %d, blue %d"),
    NAMED(AmmoLine, "Ammo: zapper %d, gluon %d, laser %d"),
    NAMED(MedalsLine, "Gold %d, silver %d, bronze %d"),
    NAMED(BonusEventsLine, "Bonus events: %d"),
    NAMED(NotReachedYet, "Not reached yet"),
    NAMED(NextToPlay, "Next to play"),
    NAMED(Completed, "Completed"),
    NAMED(LevelLine, "Level %d"),
    NAMED(StatusLine, "Status: %s"),
    NAMED(PointsLine, "Points: %u"),
    NAMED(TimeLine, "Time: %.1f s"),
    NAMED(SentOnlineLine, "Sent online: %s"),
    NAMED(SentYes, "Yes"),
    NAMED(MissingButton, "Missing"),
    NAMED(ReplayButton, "Replay"),
    NAMED(PackageNotAvailable, "This level package, or one of its level files, cannot be found."),
    NAMED(PackageNotAvailableCaption, "Package Not Available"),
    NAMED(CreatedLine, "Created"),
    NAMED(PlayedLine, "Played"),
    NAMED(MusicLoadedLate, "The next music track took a moment to load, so the game may"),
    NAMED(InfoHeading, "Glimmerball"),
    NAMED(InfoBody, "Break every brick to clear the level. Steer the paddle with"),
    NAMED(MusicLabel, "Music"),
    NAMED(Loading, "Loading, please wait..."),
    NAMED(PolishingBricks, "Polishing the bricks..."),
    NAMED(GetReady, "Get Ready"),
    NAMED(HudStats, "Time %.1f s    Points %d    Multi-ball %.1f s"),
    NAMED(HudStatsShort, "Time %d  Pts %d  Multi %d"),
    NAMED(PausedHelpStrip, "Paused. Point at anything for help"),
    NAMED(LevelCounter, "Level %d"),
    NAMED(ScoreCounter, "Score %d"),
    NAMED(BricksCounter, "Bricks %d"),
    NAMED(BlasterReady, "Brick blaster ready!"),
    NAMED(PaddleHint, "This is your paddle. Move it with the mouse or the arrow"),
    NAMED(LaunchHint, "Space launches a new ball and fires your guns. Hold Left"),
    NAMED(PauseHint, "Click above the play field or press Escape to pause."),
    NAMED(EventIntro, "Bonus events! Do something special during play to earn"),
    NAMED(EventHeading, "Bonus event!\r\n"),
    NAMED(EventHints, "Brick run: break 10 bricks in a row without a ball touching"),
    NAMED(EventFooter, " Events add to your package rating."),
    NAMED(PowerItemHints, "Fast paddle: your paddle moves faster for 15 seconds."),
    NAMED(TourWelcome, "Welcome to Glimmerball! Here is a quick tour of the game"),
    NAMED(TourBricksToBreak, "Break every brick that can be broken to win the level."),
    NAMED(TourItemBricks, "A star on a brick means it holds a power item. Break it and"),
    NAMED(TourScore, "Your score in this level package."),
    NAMED(TourBricksLeft, "The bricks you still have to break."),
    NAMED(TourBallLost, "Don't let a ball drop past your paddle: it is lost, and a"),
    NAMED(TourTanks, "Your red energy tank; the blue one is on the right. Each"),
    NAMED(TourEnd, "That's the whole tour!\r\n"),
    NAMED(TourAdvice, "Break every brick, catch the good items and keep your tanks"),
    NAMED(TourGoodLuck, "Good luck, and have fun!"),
    NAMED(TourQuestion, "Would you like a quick tour of the game screen? Either way, Space brings in"),
    NAMED(HintsQuestion, "Show a hint the first time you meet a new brick, item or"),
    NAMED(TourPause, "Click up here at any time to pause. In the pause menu, rest"),
    NAMED(FirstBallPrompt, "Ready? Press Space to bring in your first ball."),
    NAMED(SkillComplete, "Skill complete!"),
    NAMED(SkillCompleteNamed, "Skill complete: %s"),
    NAMED(DoublePoints, "DOUBLE POINTS!"),
    NAMED(Jackpot, "Jackpot!"),
    NAMED(SaucerShotDown, "Saucer down!"),
    NAMED(SaucerSkill, "Saucer Hunter"),
    NAMED(SameBrickStreak, "Same-brick streak!"),
    NAMED(PointStreak, "Point streak!"),
    NAMED(PointStreakSkill, "Point Collector"),
    NAMED(ItemStreak, "Item streak!"),
    NAMED(ItemStreakSkill, "Item Collector"),
    NAMED(AmmoRefilled, "Ammo refilled!"),
    NAMED(FreeMultiBall, "Free multi-ball!"),
    NAMED(TankFull, "Tank full bonus!"),
    NAMED(RandomBonus, "Mystery bonus: %d points!"),
    NAMED(MultiBallBonus, "Multi-ball bonus!"),
    NAMED(SkillsDoublePoints, "Skills complete: double points!"),
    NAMED(Mastered, "MASTERED"),
    NAMED(NewBallCancelled, "New ball cancelled, energy back"),
    NAMED(WaitSeconds, "Wait: next ball in %.1f s"),
    NAMED(BothTanksLow, "Both tanks too low for a new ball"),
    NAMED(LeftTankLow, "Red tank too low for a new ball"),
    NAMED(RightTankLow, "Blue tank too low for a new ball"),
    NAMED(WaitPrefix, "Wait: next ball"),
    NAMED(BallReady, "New ball ready!"),
    NAMED(TanksNowLow, "Low energy: no spare ball left"),
    NAMED(NotALevel, "This file is not a Glimmerball level."),
    NAMED(LevelFileCaption, "Level File"),
    NAMED(UnknownLevelVersion, "This level was made by a newer version of Glimmerball and"),
    NAMED(OpenLevel, "Open Level"),
    NAMED(LevelFiles, "Glimmerball levels"),
    NAMED(SaveLevelAs, "Save Level As"),
    NAMED(RatingTitles, "Glimmer Legend"),
    NAMED(Newcomer, "Newcomer"),
    NAMED(PackageRating, "Package rating: %s"),
    NAMED(RatingAdvice, "Earn medals and events to rank up"),
    NAMED(MedalNames, "gold medals"),
    NAMED(MedalCounts, "Gold %d   Silver %d   Bronze %d"),
    NAMED(PressSpaceToContinue, "Press Space to continue"),
    NAMED(LoadedLevelNotKept, "Loaded level: this result is not kept"),
    NAMED(LevelComplete, "Level Complete!"),
    NAMED(TimeBonus, "Time bonus"),
    NAMED(NoBallLost, "No ball lost"),
    NAMED(GoldMedalBonus, "Gold medal bonus"),
    NAMED(SilverMedalBonus, "Silver medal bonus"),
    NAMED(SpareBallBonus, "Spare ball bonus"),
    NAMED(BetterPointsThanRecord, "You scored more points than your record on this level."),
    NAMED(FasterThanRecord, "You were faster than your record on this level."),
    NAMED(NotBetterThanRecord, "This run did not beat your record on this level."),
    NAMED(LevelRecordCaption, "Level Record"),
    NAMED(OutOfEnergy, "Out of Energy"),
    NAMED(BallCost, "A new ball needs %d energy in both tanks"),
    NAMED(FirstBallOf, "Press Space for the first ball of"),
    NAMED(EditorLevelStats, "Bricks %d, to clear %d (%.0f%%)"),
    NAMED(EditorItemStats, "Items %d (%.0f%%)"),
    NAMED(NotSaved, "* not saved"),
    NAMED(ReplaceFile, "This file already exists. Replace it?"),
    NAMED(SaveLevelCaption, "Save Level"),
    NAMED(SaveFailed, "This level could not be saved there. Your changes are still"),
    NAMED(LoadQuestion, "Your changes to this level are not saved. Load another"),
    NAMED(LoadCaption, "Load Level"),
    NAMED(LeaveQuestion, "Save your changes to this level before you leave?"),
    NAMED(LeaveCaption, "Leave Editor"),
    NAMED(EditorCaption, "Level Editor"),
    NAMED(NoFileDialog, "The level cannot be saved: no file dialog program"),
    NAMED(NoStatsServer, "No statistics server is set, so nothing was sent or opened."),
    NAMED(TellAFriendSent, "Your Tell A Friend message was sent."),
    NAMED(TellAFriendNotSent, "Your Tell A Friend message could not be sent."),
    NAMED(NoFormProgram, "The Tell A Friend form cannot be shown: no form program (yad) was found."),
    NAMED(TellAFriendNotSentBecause, "Your Tell A Friend message could not be sent: %s."),
    NAMED(PackageUnreadable, "The level package %s cannot be read"),
    NAMED(SavedGameMovedAside, "The saved game %s is damaged and cannot be played, so it was moved"),
    NAMED(SavedGameDamaged, "The saved game %s is damaged and cannot be played. It could not be moved"),
    NAMED(SavedGameCannotBeOpened, "The saved game %s cannot be opened or read"),
    NAMED(PlayingSavedGameInstead, "The saved game %s is played instead."),
    NAMED(PlayingNewSavedGame, "A new saved game, %s, is played instead."),
    NAMED(SavedGameReset, "The saved game %s was damaged: its progress starts again."),
    NAMED(SavedGameLostDemo, "The saved game %s was damaged: it had lost the level package Demo, so Demo's progress"),
    NAMED(SavedGameDamagedProgressKept, "The saved game %s was damaged, but its progress is kept."),
    NAMED(PlayingInsteadOfLostPackage, "It no longer said which level package you play, so you play on with %s."),
    NAMED(PlayingInsteadOfUnreadablePackage, "Its level package %s cannot be read, so you play on with %s."),
    NAMED(PlayingPackage, "You play on with the level package %s."),
    NAMED(DamagedFileKept, "The damaged file is kept in the folder save/obsolete."),
    NAMED(DamagedFileKeptInSaveFolder, "The folder save/obsolete could not take the damaged file, so it is kept in"),
    NAMED(DamagedFileNotKept, "The damaged file could not be kept anywhere, so it is left as it is"),
    NAMED(SavedGameDetailsReset, "Its last-played date, its count of levels started and its difficulty were reset."),
    NAMED(HelpPageNotOpened, "The help page could not be opened"),
    NAMED(StatsPageNotOpened, "The statistics page could not be opened"),
    NAMED(TellAFriendPreviewNotOpened, "The Tell A Friend preview could not be opened"),
    NAMED(ScreenshotNotSaved, "The screenshot could not be saved in the save folder. The reason"),
    NAMED(SettingsLostAtExit,
          "Your settings could not be saved to save/settings.dat, so the options you changed since the last save are "
          "lost. The reason"),
    NAMED(ScreenshotNotSavedBecause, "The screenshot could not be saved in the save folder: %s."),
    NAMED(SettingsLostAtExitBecause,
          "Your settings could not be saved to save/settings.dat, so the options you changed since the last save are "
          "lost: %s."),
};

#undef NAMED

// The names the header defines, with their numbers, as its source spells them.
std::map<std::string, int32_t> NamesInHeader() {
    // A header that cannot be opened raises no error here: the stream yields no characters,
    // nothing matches and the map comes back empty. That is why both callers assert that the map
    // is not empty before they use it.
    std::ifstream in(generated::kSourceFolder + "game/world/text_names.h");
    std::stringstream source;
    // The whole source goes into one string, so a definition broken over two lines still matches,
    // since \s also accepts a line break.
    source << in.rdbuf();
    const std::string text = source.str();
    // Matches a one-word type, a name and a plain decimal number up to the semicolon: "constexpr
    // int32_t Sample = 12;" gives Sample and 12. A value written as a sum, such as a name + 1,
    // does not match, because a digit must follow the equals sign and its spaces. This keeps a
    // count written that way out of the map of names. A definition in another form, with a sign or
    // a hexadecimal value, would be passed over too, and its row would then make the sizes differ
    // in the second test.
    const std::regex definition(R"(constexpr\s+\w+\s+(\w+)\s*=\s*(\d+)\s*;)");
    std::map<std::string, int32_t> names;
    // A default-made iterator marks the end of the matches. The iterator points into the text and
    // refers to the expression, so both have to be named variables that live as long as the loop;
    // a temporary in their place would leave it dangling.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), definition); it != std::sregex_iterator(); ++it)
        names[(*it)[1].str()] = std::stoi((*it)[2].str());
    return names;
}

// The English texts that a row's words could mean: those that are exactly the words, and those that
// only start with them.
struct Candidates {
    // No number stands in both lists, and each list ascends, because the texts are visited in
    // order and each is filed at most once.
    std::vector<int32_t> exact, starting;
};

// Compares byte for byte, so case, spaces and punctuation count. With the words "Music", the text
// "Music" lands in exact, while "Music Volume" and "Music Caption" land in starting. If nothing
// fits, both lists stay empty, and it is left to the caller to treat that as a failure.
Candidates TextsStartingWith(const LanguageTable& english, const std::string& words) {
    Candidates found;
    // Looks at every text rather than stopping at the first match, because the caller needs to
    // know whether a second text fits the same words.
    for (int32_t n = 0; n < english.Count(); ++n) {
        const std::string text = english.GetText(n);
        // Equality has to be tested first, since a text equal to the words also starts with them
        // and would otherwise be filed as starting. The prefix test copes with a text shorter than
        // the words: compare then takes just the characters there are, finds them unequal and does
        // not throw, even for an empty text.
        if (text == words) found.exact.push_back(n);
        else if (text.compare(0, words.size(), words) == 0) found.starting.push_back(n);
    }
    return found;
}

// An empty list gives false, and this is what fails a row whose words match no text at all.
bool Holds(const std::vector<int32_t>& numbers, int32_t number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// A row's words pick out one text: the text that is exactly the words (texts alike to the letter
// cannot be told apart, and either is right), else the one text that starts with them. So a name
// given a look-alike's number, "Play" for "Player Name", fails.
TEST(TextNames, EachNameIsTheNumberOfTheOneTextItsWordsPickOut) {
    LanguageTable english;
    // Nothing below means anything without the English texts, so a failed load ends the test here
    // with one clear failure instead of one for each row.
    ASSERT_EQ(english.LoadFile((generated::kSourceFolder + "data/languages/English.txt").c_str()), kOk);
    // The ASSERT lines in the loop leave the whole test, so the rows after such a failure go
    // unchecked until it is mended. The EXPECT lines let the loop go on, so one run can report
    // several wrong rows.
    for (const NamedText& named : kNamedTexts) {
        // The checks below see bare numbers and booleans, so this trace tells which row failed and
        // which text its number leads to. It lasts until the end of the loop's current round and
        // is added to each failure raised in it.
        SCOPED_TRACE(std::string("Text::") + named.name + " = " + std::to_string(named.number) + ", whose text is \"" +
                     english.GetText(named.number) + "\"");
        // Numbers count from 0, so with 300 texts the last valid one is 299. Just the upper end is
        // tested here: a negative constant would not be read by the expression in NamesInHeader,
        // and the second test would then find more rows than names.
        ASSERT_LT(named.number, english.Count());
        // Every text starts with the empty string, so a row without words would pick out nothing
        // in particular.
        ASSERT_FALSE(std::string(named.english).empty());
        const Candidates found = TextsStartingWith(english, named.english);
        // An exact text settles the matter, and longer texts that start with the same words are
        // then ignored. For "Effects" the text "Effects" is exact and "Effects Volume" merely
        // starting, so short labels need no extra words, while a row for Effects that held the
        // number of "Effects Volume" would fail.
        if (!found.exact.empty()) {
            // More than one text can be exact: LevelLine and LevelCounter both have the words
            // "Level %d". Either number is accepted for either row here, and the second test sees
            // to it that the two numbers differ. The message gives the first of the exact texts as
            // a place to start looking.
            EXPECT_TRUE(Holds(found.exact, named.number)) << "the row's words are the whole of text " << found.exact[0];
        } else {
            // Reached when the row gives just the opening of a longer text. The number has to be
            // among the texts that open this way, which also fails when there are none.
            EXPECT_TRUE(Holds(found.starting, named.number)) << "no text starts with the row's words";
            // Guards against words cut too short. "The saved game %s is damaged and cannot be
            // played" would fit both SavedGameMovedAside and SavedGameDamaged, so their rows run
            // on to where the two texts part. The limit is at most one, not exactly one, because
            // the check above has already reported the case of none.
            EXPECT_LE(found.starting.size(), 1u) << found.starting.size() << " texts start with \"" << named.english
                                                 << "\": the row needs more of its words";
        }
    }
}

TEST(TextNames, EveryNameOfTheHeaderHasARowAndNoNumberTwoNames) {
    const std::map<std::string, int32_t> header = NamesInHeader();
    // With an empty map the loop over the header would check nothing, and a header that was not
    // found would show up merely as unequal sizes at the end.
    ASSERT_FALSE(header.empty()) << "game/world/text_names.h was not found or names nothing";
    std::map<std::string, int32_t> rows;
    // The reverse of rows, from number to name, kept to catch two names that share a number.
    std::map<int32_t, std::string> byNumber;
    for (const NamedText& named : kNamedTexts) {
        rows[named.name] = named.number;
        // emplace leaves an entry that is already there untouched and returns false. If two names
        // both held 12, the first would stay in the map and the second would be refused, so the
        // message can name both. A name given two rows is caught here as well, since both rows
        // carry the same number. The message is built only on failure, when the entry it looks up
        // is sure to exist.
        EXPECT_TRUE(byNumber.emplace(named.number, named.name).second)
            << named.name << " and " << byNumber[named.number] << " both name text " << named.number;
    }
    for (const auto& [name, number] : header) {
        // Uses find because the [] operator would add an absent name with number 0, which would
        // hide the gap and also change the size compared below.
        const auto row = rows.find(name);
        // Has to be an ASSERT, as the next line reads through the iterator and must not do so at
        // the end of the map. The test therefore stops at the first name without a row, in
        // alphabetical order, and further ones show up in later runs.
        ASSERT_TRUE(row != rows.end()) << "Text::" << name << " has no row in this test";
        EXPECT_EQ(row->second, number) << "Text::" << name;  // the header as read is the header compiled
    }
    // The loop has shown that each name read from the header has a row; equal sizes add that there
    // is no row beyond those. With 3 names read and 4 rows, one row's constant compiles but is
    // written in a form the expression does not read, so its number was never compared.
    EXPECT_EQ(rows.size(), header.size());
}

// The count the game holds language files to is written beside the names in the header, as one
// past a name: this test, which reads the names off the header's source, holds it one past the
// highest of them, so that a name added past it fails here rather than reading as "Todo".
TEST(TextNames, TheCountIsOnePastTheHighestName) {
    const std::map<std::string, int32_t> header = NamesInHeader();
    // Without names the highest would stay at -1, and the test would wrongly ask for a count of 0.
    ASSERT_FALSE(header.empty());
    // Lies below every number the expression can read, so the first name replaces it even if its
    // number is 0.
    int32_t highest = -1;
    // Takes the maximum of the numbers because the map is sorted by name, so its last entry need
    // not hold the highest one.
    for (const auto& [name, number] : header) highest = std::max(highest, number);
    // Compares the compiled count with the parsed numbers: if the highest name is 299, the count
    // has to be 300. Gaps between the numbers do not matter here, as only the highest is used.
    EXPECT_EQ(Text::kCount, highest + 1);
}

}  // namespace
