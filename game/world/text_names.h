#pragma once

#include <cstdint>

// The language texts the code asks for, by name: languageTable.GetText(Text::Play), where the
// bare number 26 said nothing. The numbers are the ones every language file stores
// (engine/ui/language_table.h), so they never change; a name only says which text a line means.
//
// A name is made from the English text (data/languages/English.txt) or from what the text is for,
// in CamelCase. The second text of a menu item ends in Help; a box's caption ends in Caption; a
// line of the games screen ends in Line. Where the code picks a text by a first number plus an
// offset (GetText(Text::Difficulties + difficulty)), the name stands for the first text of the run
// and its comment says how many follow.
//
// To add a name: add `inline constexpr int32_t Name = number;` under the heading of the code that
// uses it, and a row NAMED(Name, "English text") to tests/datagen/text_names_test.cpp, which holds
// every name here to the text its number has in the English file (the test fails on a name
// without a row). The header sits in the lowest folder whose code asks for texts, game/world, so
// that game/play and the front end reach it downwards.
namespace Text {

// ---- start-up and the program's own boxes ----
inline constexpr int32_t DataPackageMissing = 0;
inline constexpr int32_t GameName = 1;  // the caption of the program's error boxes
inline constexpr int32_t LowMemoryQuestion = 3;
inline constexpr int32_t StartAnyway = 4;
inline constexpr int32_t LowMemoryCaption = 5;
inline constexpr int32_t LowMemoryWarning = 6;
inline constexpr int32_t LanguageNoticeCaption = 510;
inline constexpr int32_t LanguageNotice = 511;

// ---- menus: page names and titles ----
inline constexpr int32_t TitlePage = 24;
inline constexpr int32_t TitlePageTitle = 25;
inline constexpr int32_t OptionsPageTitle = 47;
inline constexpr int32_t PausePage = 83;
inline constexpr int32_t PausePageTitle = 84;

// ---- menus: items and their help ----
inline constexpr int32_t Exit = 14;
inline constexpr int32_t Minimise = 16;
inline constexpr int32_t Play = 26;
inline constexpr int32_t PlayHelp = 27;
inline constexpr int32_t Options = 28;
inline constexpr int32_t OptionsHelp = 29;
inline constexpr int32_t Extras = 30;
inline constexpr int32_t ExtrasHelp = 31;
inline constexpr int32_t Info = 32;
inline constexpr int32_t InfoHelp = 33;
inline constexpr int32_t Farewells = 37;  // the help of Exit: one of the ten texts 37..46
inline constexpr int32_t Controls = 48;
inline constexpr int32_t ControlsHelp = 49;
inline constexpr int32_t Display = 50;
inline constexpr int32_t DisplayHelp = 51;
inline constexpr int32_t Gameplay = 52;
inline constexpr int32_t GameplayHelp = 53;
inline constexpr int32_t Sound = 54;
inline constexpr int32_t SoundHelp = 55;
inline constexpr int32_t Stats = 56;  // also the games screen's button
inline constexpr int32_t StatsHelp = 57;
inline constexpr int32_t Back = 58;
inline constexpr int32_t BackHelp = 59;
inline constexpr int32_t ItemBadges = 64;
inline constexpr int32_t ItemBadgesHelp = 65;
inline constexpr int32_t BonusMessages = 66;
inline constexpr int32_t BonusMessagesHelp = 67;
inline constexpr int32_t Performance = 68;
inline constexpr int32_t PerformanceHelp = 69;
inline constexpr int32_t GoBackOneMenu = 72;  // the help of most Back items
inline constexpr int32_t MetalSounds = 73;
inline constexpr int32_t MetalSoundsHelp = 74;
inline constexpr int32_t MusicCaption = 75;
inline constexpr int32_t MusicCaptionHelp = 76;
inline constexpr int32_t EffectsVolume = 77;
inline constexpr int32_t EffectsVolumeHelp = 78;
inline constexpr int32_t MusicVolume = 79;
inline constexpr int32_t MusicVolumeHelp = 80;
inline constexpr int32_t Resume = 85;
inline constexpr int32_t ResumeHelp = 86;
inline constexpr int32_t MinimiseHelp = 87;
inline constexpr int32_t PauseOptionsHelp = 88;
inline constexpr int32_t EndGame = 89;
inline constexpr int32_t EndGameHelp = 90;
inline constexpr int32_t LevelEditor = 91;
inline constexpr int32_t LevelEditorHelp = 92;
inline constexpr int32_t SteerRampHelp = 100;
inline constexpr int32_t RedefineKeys = 109;  // also the key screen's heading
inline constexpr int32_t RedefineKeysHelp = 110;
inline constexpr int32_t SteerSpeed = 111;
inline constexpr int32_t SteerSpeedHelp = 112;
inline constexpr int32_t SteerRamp = 113;
inline constexpr int32_t StarField = 115;
inline constexpr int32_t StarFieldHelp = 116;
inline constexpr int32_t SpaceGas = 117;
inline constexpr int32_t SpaceGasHelp = 118;
inline constexpr int32_t ItemMorph = 119;
inline constexpr int32_t ItemMorphHelp = 120;
inline constexpr int32_t Shatter = 121;
inline constexpr int32_t ShatterHelp = 122;
inline constexpr int32_t FrameRateCap = 123;
inline constexpr int32_t FrameRateCapHelp = 124;
inline constexpr int32_t BackToDisplay = 125;  // the help of the Back items below Display
inline constexpr int32_t BallAtPaddle = 126;
inline constexpr int32_t BallAtPaddleHelp = 127;
inline constexpr int32_t BallCollisions = 128;
inline constexpr int32_t BallCollisionsHelp = 129;
inline constexpr int32_t ShowFrameRate = 130;
inline constexpr int32_t ShowFrameRateHelp = 131;
inline constexpr int32_t LevelStats = 132;
inline constexpr int32_t LevelStatsHelp = 133;
inline constexpr int32_t OnlineStats = 134;
inline constexpr int32_t OnlineStatsHelp = 135;
inline constexpr int32_t SendAgain = 136;
inline constexpr int32_t SendAgainHelp = 137;
inline constexpr int32_t ResetHints = 138;
inline constexpr int32_t ResetHintsHelp = 139;
inline constexpr int32_t PlayfieldOnly = 142;
inline constexpr int32_t PlayfieldOnlyHelp = 143;
inline constexpr int32_t FullRedraw = 144;
inline constexpr int32_t FullRedrawHelp = 145;
inline constexpr int32_t CompareFrames = 146;
inline constexpr int32_t CompareFramesHelp = 147;
inline constexpr int32_t BallOutline = 512;
inline constexpr int32_t BallOutlineHelp = 513;
inline constexpr int32_t Effects = 514;
inline constexpr int32_t EffectsHelp = 515;
inline constexpr int32_t Stereo = 516;
inline constexpr int32_t StereoHelp = 517;
inline constexpr int32_t SampleRate = 518;
inline constexpr int32_t SampleRateHelp = 519;
inline constexpr int32_t Hints = 571;
inline constexpr int32_t HintsHelp = 572;

// ---- menus: drawing and switches ----
inline constexpr int32_t ReadyWhenYouAre = 160;  // the menu's heading, also on the key screen
inline constexpr int32_t MenuFooter = 162;
inline constexpr int32_t SwitchOn = 504;
inline constexpr int32_t SwitchOff = 505;
inline constexpr int32_t NoKey = 536;  // the key name of an action without a key

// ---- the key names of the key map ----
// The hardware buttons, as the desktop keys that stand for them:
inline constexpr int32_t PrimaryButtonKey = 520;
inline constexpr int32_t JumpLeftButtonKey = 521;
inline constexpr int32_t JumpRightButtonKey = 522;
inline constexpr int32_t BackButtonKey = 523;
inline constexpr int32_t FastButtonKey = 524;
inline constexpr int32_t ActionButtonKey = 525;
// The keyboard's own keys:
inline constexpr int32_t LeftKey = 8;
inline constexpr int32_t UpKey = 506;
inline constexpr int32_t RightKey = 9;
inline constexpr int32_t DownKey = 10;
inline constexpr int32_t DeleteKey = 526;
inline constexpr int32_t PageDownKey = 527;
inline constexpr int32_t SpaceKey = 528;
inline constexpr int32_t EnterKey = 529;
inline constexpr int32_t EscapeKey = 530;
inline constexpr int32_t BackspaceKey = 531;
inline constexpr int32_t TabKey = 532;
inline constexpr int32_t CapsLockKey = 533;
inline constexpr int32_t ShiftKey = 534;
inline constexpr int32_t ControlKey = 535;

// ---- boxes and popups of the front end ----
inline constexpr int32_t BoxYes = 500;
inline constexpr int32_t BoxNo = 501;
inline constexpr int32_t BoxOk = 502;
// A page the desktop could not open, and where the player finds it (formats: the help page's full
// path, the page's web address).
inline constexpr int32_t HelpPageNotOpened = 602;
inline constexpr int32_t StatsPageNotOpened = 603;
inline constexpr int32_t TellAFriendPreviewNotOpened = 604;

// ---- the key screen ----
inline constexpr int32_t SetKeys = 154;
inline constexpr int32_t DefaultKeys = 155;
inline constexpr int32_t ActionColumn = 157;
inline constexpr int32_t KeyColumn = 158;
inline constexpr int32_t PressKeyFor = 159;  // a format: the action's name

// ---- the games screen ----
inline constexpr int32_t NoLevelPackage = 152;
inline constexpr int32_t GamesTourQuestion = 153;
inline constexpr int32_t PlayerNameRule = 170;
inline constexpr int32_t PlayerNameCaption = 171;
inline constexpr int32_t EditNameButton = 172;
inline constexpr int32_t NewGameButton = 173;
inline constexpr int32_t DeleteButton = 174;
inline constexpr int32_t ResetButton = 176;
inline constexpr int32_t StartButton = 177;
inline constexpr int32_t DeleteGameQuestion = 180;
inline constexpr int32_t DeleteGameCaption = 181;
inline constexpr int32_t ResetPackageQuestion = 182;
inline constexpr int32_t ResetPackageCaption = 183;
inline constexpr int32_t RemovePackageQuestion = 184;
inline constexpr int32_t RemovePackageCaption = 185;
inline constexpr int32_t SendResultsQuestion = 186;
inline constexpr int32_t SendResultsCaption = 187;
inline constexpr int32_t OpenStatsPageQuestion = 190;
inline constexpr int32_t OpenStatsPageCaption = 191;
inline constexpr int32_t Difficulties = 193;  // the four difficulties 193..196, easiest first
inline constexpr int32_t GamesHeading = 197;
inline constexpr int32_t NameLine = 200;
inline constexpr int32_t DifficultyLine = 203;
inline constexpr int32_t PackageLine = 204;
inline constexpr int32_t LevelReachedLine = 206;
inline constexpr int32_t TimesCompletedLine = 207;
inline constexpr int32_t RatingLine = 208;
inline constexpr int32_t TanksLine = 209;
inline constexpr int32_t AmmoLine = 210;
inline constexpr int32_t MedalsLine = 212;
inline constexpr int32_t BonusEventsLine = 213;
inline constexpr int32_t NotReachedYet = 214;
inline constexpr int32_t NextToPlay = 215;
inline constexpr int32_t Completed = 216;
inline constexpr int32_t LevelLine = 217;
inline constexpr int32_t StatusLine = 218;
inline constexpr int32_t PointsLine = 219;
inline constexpr int32_t TimeLine = 220;
inline constexpr int32_t SentOnlineLine = 221;
inline constexpr int32_t SentYes = 222;
inline constexpr int32_t MissingButton = 224;
inline constexpr int32_t ReplayButton = 225;
inline constexpr int32_t PackageNotAvailable = 243;
inline constexpr int32_t PackageNotAvailableCaption = 244;
inline constexpr int32_t CreatedLine = 563;
inline constexpr int32_t PlayedLine = 564;
inline constexpr int32_t NoStatsServer = 578;  // where the statistics server is set
inline constexpr int32_t TellAFriendSent = 579;
inline constexpr int32_t TellAFriendNotSent = 580;
inline constexpr int32_t NoFormProgram = 608;      // Tell a friend's form needs yad, and how to get it
inline constexpr int32_t PackageUnreadable = 583;  // a format: the package's name
// A saved game that could not be loaded, what became of it (formats: the game's name), then the game
// played in its place (formats: that game's name).
inline constexpr int32_t SavedGameMovedAside = 589;
inline constexpr int32_t SavedGameDamaged = 590;  // and it could not be moved aside
inline constexpr int32_t SavedGameCannotBeOpened = 591;
inline constexpr int32_t PlayingSavedGameInstead = 592;
inline constexpr int32_t PlayingNewSavedGame = 593;
// A saved game damaged as it was loaded (a checksum failed, or the package upkeep mended it), told in
// one box: what became of its progress (formats: the game's name): an entry's progress reset, Demo
// lost, or kept; the values the game's own checksum guards, when that failed; which package is
// played and why, when the upkeep mended the packages (formats: the package given up, the package
// played); and where its damaged file was kept (formats: the copy's file name), or that it was kept
// nowhere and the game is not saved (formats: the game's name).
inline constexpr int32_t SavedGameReset = 595;
inline constexpr int32_t SavedGameLostDemo = 596;
inline constexpr int32_t SavedGameDamagedProgressKept = 597;
inline constexpr int32_t SavedGameDetailsReset = 607;
inline constexpr int32_t PlayingInsteadOfLostPackage = 598;        // the package played
inline constexpr int32_t PlayingInsteadOfUnreadablePackage = 599;  // the one given up, the one played
inline constexpr int32_t PlayingPackage = 600;
inline constexpr int32_t DamagedFileKept = 601;
inline constexpr int32_t DamagedFileKeptInSaveFolder = 605;
inline constexpr int32_t DamagedFileNotKept = 606;
// When the log could not be written, the notices that point at it give the reason instead (a format:
// the reason).
inline constexpr int32_t TellAFriendNotSentBecause = 584;

// ---- the frame: info screen, loading, overlays ----
inline constexpr int32_t MusicLoadedLate = 227;
inline constexpr int32_t InfoHeading = 237;
inline constexpr int32_t InfoBody = 238;
inline constexpr int32_t ScreenshotNotSaved = 581;
inline constexpr int32_t SettingsLostAtExit = 582;
inline constexpr int32_t ScreenshotNotSavedBecause = 585;  // a format: the reason
inline constexpr int32_t SettingsLostAtExitBecause = 586;  // a format: the reason
inline constexpr int32_t MusicLabel = 239;
inline constexpr int32_t Loading = 240;
inline constexpr int32_t PolishingBricks = 419;
inline constexpr int32_t GetReady = 490;

// ---- the HUD and banners ----
inline constexpr int32_t HudStats = 241;       // a format: time, points, multi-ball seconds
inline constexpr int32_t HudStatsShort = 242;  // the same for narrow screens
inline constexpr int32_t PausedHelpStrip = 332;
inline constexpr int32_t LevelCounter = 334;
inline constexpr int32_t ScoreCounter = 335;
inline constexpr int32_t BricksCounter = 336;
inline constexpr int32_t BlasterReady = 573;

// ---- hints and the tour ----
inline constexpr int32_t PaddleHint = 252;
inline constexpr int32_t LaunchHint = 253;
inline constexpr int32_t PauseHint = 255;
inline constexpr int32_t EventIntro = 288;    // before the first event hint
inline constexpr int32_t EventHeading = 289;  // before a one-time event hint
inline constexpr int32_t EventHints = 290;    // the seven event hints 290..296, by event
inline constexpr int32_t EventFooter = 297;
inline constexpr int32_t PowerItemHints = 298;  // the 26 power items' hints 298..323, by item
inline constexpr int32_t TourWelcome = 403;
inline constexpr int32_t TourBricksToBreak = 404;
inline constexpr int32_t TourItemBricks = 405;
inline constexpr int32_t TourScore = 406;
inline constexpr int32_t TourBricksLeft = 407;
inline constexpr int32_t TourBallLost = 408;
inline constexpr int32_t TourTanks = 409;
inline constexpr int32_t TourEnd = 410;
inline constexpr int32_t TourAdvice = 411;
inline constexpr int32_t TourGoodLuck = 413;
inline constexpr int32_t TourQuestion = 416;
inline constexpr int32_t HintsQuestion = 417;
inline constexpr int32_t TourPause = 507;
inline constexpr int32_t FirstBallPrompt = 508;

// ---- scoring, skills and bonuses ----
inline constexpr int32_t SkillComplete = 324;
inline constexpr int32_t SkillCompleteNamed = 325;  // a format: the skill's name
inline constexpr int32_t DoublePoints = 326;
inline constexpr int32_t Jackpot = 337;
inline constexpr int32_t SaucerShotDown = 341;
inline constexpr int32_t SaucerSkill = 342;
inline constexpr int32_t SameBrickStreak = 349;
inline constexpr int32_t PointStreak = 350;
inline constexpr int32_t PointStreakSkill = 351;
inline constexpr int32_t ItemStreak = 352;
inline constexpr int32_t ItemStreakSkill = 353;
inline constexpr int32_t AmmoRefilled = 357;
inline constexpr int32_t FreeMultiBall = 358;
inline constexpr int32_t TankFull = 359;
inline constexpr int32_t RandomBonus = 360;  // a format: the points won (without the multiplier)
inline constexpr int32_t MultiBallBonus = 414;
inline constexpr int32_t SkillsDoublePoints = 415;
inline constexpr int32_t Mastered = 503;

// ---- new balls ----
inline constexpr int32_t NewBallCancelled = 361;
inline constexpr int32_t WaitSeconds = 362;  // a format: the seconds still to wait
inline constexpr int32_t BothTanksLow = 363;
inline constexpr int32_t LeftTankLow = 364;
inline constexpr int32_t RightTankLow = 365;
inline constexpr int32_t WaitPrefix = 366;
inline constexpr int32_t BallReady = 367;
inline constexpr int32_t TanksNowLow = 368;

// ---- levels: files, flow and results ----
inline constexpr int32_t NotALevel = 338;
inline constexpr int32_t LevelFileCaption = 339;
inline constexpr int32_t UnknownLevelVersion = 340;
inline constexpr int32_t OpenLevel = 369;
inline constexpr int32_t LevelFiles = 370;
inline constexpr int32_t SaveLevelAs = 371;
inline constexpr int32_t RatingTitles = 372;   // the 24 rating titles 372..395, best first, four per tier
inline constexpr int32_t Newcomer = 395;       // the last of them, the title of a package barely begun
inline constexpr int32_t PackageRating = 396;  // a format: the rating's name
inline constexpr int32_t RatingAdvice = 397;
inline constexpr int32_t MedalNames = 398;  // gold, silver and bronze medals: 398..400
inline constexpr int32_t MedalCounts = 401;
inline constexpr int32_t PressSpaceToContinue = 422;
inline constexpr int32_t LoadedLevelNotKept = 423;
inline constexpr int32_t LevelComplete = 424;
inline constexpr int32_t TimeBonus = 425;
inline constexpr int32_t NoBallLost = 426;
inline constexpr int32_t GoldMedalBonus = 427;
inline constexpr int32_t SilverMedalBonus = 428;
inline constexpr int32_t SpareBallBonus = 429;
inline constexpr int32_t BetterPointsThanRecord = 430;  // the replay's question: keep it as the record?
inline constexpr int32_t FasterThanRecord = 431;
inline constexpr int32_t NotBetterThanRecord = 432;
inline constexpr int32_t LevelRecordCaption = 433;
inline constexpr int32_t OutOfEnergy = 434;
inline constexpr int32_t BallCost = 440;     // a format: the energy a new ball needs
inline constexpr int32_t FirstBallOf = 443;  // over the level's title: Space brings its first ball

// ---- the level editor ----
inline constexpr int32_t EditorLevelStats = 460;
inline constexpr int32_t EditorItemStats = 461;  // 461 all items, 462 energy, 463 points, 464 guns, 465 gems
inline constexpr int32_t NotSaved = 466;
inline constexpr int32_t ReplaceFile = 486;
inline constexpr int32_t SaveLevelCaption = 487;
inline constexpr int32_t SaveFailed = 488;
inline constexpr int32_t LoadQuestion = 495;
inline constexpr int32_t LoadCaption = 496;
inline constexpr int32_t LeaveQuestion = 497;
inline constexpr int32_t LeaveCaption = 498;
inline constexpr int32_t EditorCaption = 566;
inline constexpr int32_t NoFileDialog = 577;

// How many texts the game uses, the count that LoadLanguage holds a language file to: one past the
// highest number named in this header (the text-names test fails the day a name goes past it). A
// run of texts picked by offset that would end past every name names its last text as well.
inline constexpr int32_t kCount = NoFormProgram + 1;

}  // namespace Text
