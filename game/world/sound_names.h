#pragma once

// The game world's sound files, used by index everywhere in gameplay. Some slots are empty ("").
inline constexpr int kSoundNameCount = 62;
extern const char* const soundNames[kSoundNameCount];

// Indexes of the entries the ball and the bricks play.
enum SoundIndex : int {
    kSoundBallBlock = 0,
    kSoundBallCrack = 1,
    kSoundBallGlass = 2,
    kSoundBallGlow = 3,
    kSoundBallLight = 4,
    kSoundBallLiquid = 5,
    kSoundBallMetal = 6,
    kSoundBallMetal2 = 7,
    kSoundMetalStep1 = 8,
    kSoundMetalStep1b = 9,
    kSoundBallPad = 10,
    kSoundBallWall = 11,
    kSoundBallWall2 = 12,
    kSoundBallElectro = 13,
    kSoundSwitch = 14,
    kSoundRubberWall = 16,
    kSoundBlowUp = 17,
    kSoundLoseBall = 22,
    kSoundSaucer = 28,
    kSoundSquarePickup1 = 34,
    kSoundSquarePickup6 = 39,
    kSoundSquarePickup7 = 40,
};

// Not in the table: the electric ball's wall sound.
inline constexpr const char* kSoundBallWallElectro = "ball_wall_electro_3_05.wav";
