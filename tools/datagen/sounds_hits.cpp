// The sounds of contact: a ball on each kind of brick, on the walls and on the paddle, and the
// ticks of bricks popping up at a level's start. They fire many times a second, so each is short
// (well under half a second), starts on its transient and gets out of the way.
#include "tools/datagen/sounds_recipes.h"
#include "tools/datagen/sounds_voices.h"

namespace datagen::sounds {
namespace {

// The sharp front of every hit: a few milliseconds of bright noise.
void AddClick(Signal& s, Random& random, double at, double hz, double gain, double decay = 0.0015) {
    AddNoise(s, {.at = at, .gain = gain, .decay = decay, .filter = FilterKind::HighPass, .hz = hz}, random);
}

// A free bar's modes (1 : 2.76 : 5.40 : 8.93) with a slightly detuned twin of the lowest two, so
// that the metal beats as it rings.
std::vector<Mode> BarModes(double ring) {
    return {{1.0, 1.0, ring},         {1.004, 0.5, ring * 0.9},   {2.756, 0.6, ring * 0.55},
            {2.763, 0.3, ring * 0.5}, {5.404, 0.35, ring * 0.32}, {8.933, 0.2, ring * 0.2}};
}

}  // namespace

// The plain brick: the sound heard most in the game, a crisp wooden ping.
Signal MakeBallBlock(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 2500.0, 0.6);
    AddTone(s, {.hz = 1568.0, .gain = 0.7, .attack = 0.0008, .decay = 0.045});
    AddTone(s, {.hz = 2352.0, .gain = 0.25, .attack = 0.0008, .decay = 0.025});
    AddTone(s, {.wave = Wave::Triangle, .hz = 784.0, .gain = 0.3, .attack = 0.0008, .decay = 0.03});
    return s;
}

// Dirt: a dull crumbling crack with grit in it.
Signal MakeBallCrack(Random& random) {
    Signal s;
    AddNoise(s,
             {.gain = 1.0,
              .attack = 0.001,
              .decay = 0.035,
              .filter = FilterKind::BandPass,
              .hz = 1800.0,
              .toHz = 700.0,
              .q = 1.2},
             random);
    AddCrackle(s,
               {.at = 0.004,
                .length = 0.09,
                .perSecond = 160.0,
                .toPerSecond = 40.0,
                .gain = 0.8,
                .grain = 0.0015,
                .filter = FilterKind::BandPass,
                .hz = 2600.0,
                .q = 1.0,
                .fade = 0.05},
               random);
    AddTone(s, {.hz = 190.0, .toHz = 120.0, .gain = 0.5, .attack = 0.001, .decay = 0.03});
    return s;
}

// Glass: a high inharmonic tink and a few splinters falling after it.
Signal MakeBallGlass(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 4000.0, 0.5, 0.001);
    AddModes(s, 0.0, 2093.0, {{1.0, 1.0, 0.07}, {2.32, 0.5, 0.045}, {4.25, 0.35, 0.03}, {1.51, 0.3, 0.05}}, 0.8);
    AddCrackle(s,
               {.at = 0.012,
                .length = 0.12,
                .perSecond = 90.0,
                .toPerSecond = 20.0,
                .gain = 0.5,
                .grain = 0.003,
                .filter = FilterKind::BandPass,
                .hz = 5200.0,
                .q = 3.0,
                .fade = 0.06},
               random);
    return s;
}

// Glow: a warm, slightly chorused ping.
Signal MakeBallGlow(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 3000.0, 0.25);
    AddTone(s, {.hz = 1046.5, .gain = 0.7, .attack = 0.002, .decay = 0.06, .vibratoHz = 7.0, .vibratoSemitones = 0.1});
    AddTone(s, {.hz = 1052.0, .gain = 0.4, .attack = 0.002, .decay = 0.05});
    AddTone(s, {.hz = 2093.0, .gain = 0.2, .attack = 0.002, .decay = 0.04});
    return s;
}

// Light: a bright, airy bell.
Signal MakeBallLight(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 5000.0, 0.3, 0.001);
    AddTone(s, {.hz = 1760.0,
                .gain = 0.7,
                .attack = 0.001,
                .decay = 0.07,
                .fmRatio = 3.5,
                .fmIndex = 1.6,
                .fmIndexDecay = 0.03});
    AddTone(s, {.hz = 2637.0, .gain = 0.3, .attack = 0.001, .decay = 0.04});
    return s;
}

// Liquid: a drop into water, a short rising bloop with a smaller echo.
Signal MakeBallLiquid(Random& random) {
    Signal s;
    AddTone(s, {.hz = 330.0, .toHz = 1100.0, .glide = 0.06, .gain = 0.9, .attack = 0.003, .decay = 0.045});
    AddTone(s, {.at = 0.045, .hz = 600.0, .toHz = 1500.0, .glide = 0.04, .gain = 0.35, .attack = 0.003, .decay = 0.03});
    AddNoise(s, {.gain = 0.15, .decay = 0.01, .filter = FilterKind::LowPass, .hz = 1200.0}, random);
    return s;
}

// The four metal sounds: two ringing bars, two heavier clanks with a thud under them.
Signal MakeBallMetal(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 3000.0, 0.5);
    AddModes(s, 0.0, 520.0, BarModes(0.09), 0.7);
    return s;
}

Signal MakeBallMetal2(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 2400.0, 0.5);
    // A plate rather than a bar: its modes crowd closer together.
    const std::vector<Mode> plate = {{1.0, 1.0, 0.08},   {1.59, 0.6, 0.065},  {2.14, 0.5, 0.05},
                                     {2.30, 0.4, 0.045}, {2.65, 0.35, 0.035}, {3.16, 0.25, 0.03}};
    AddModes(s, 0.0, 410.0, plate, 0.6);
    return s;
}

Signal MakeMetalStep1(Random& random) {
    Signal s;
    AddTone(s, {.hz = 150.0, .toHz = 105.0, .gain = 0.7, .attack = 0.001, .decay = 0.04});
    AddNoise(s, {.gain = 0.5, .decay = 0.02, .filter = FilterKind::BandPass, .hz = 1200.0, .q = 1.0}, random);
    AddModes(s, 0.002, 330.0, {{1.0, 1.0, 0.08}, {2.32, 0.6, 0.06}, {3.1, 0.4, 0.05}, {4.7, 0.3, 0.035}}, 0.5);
    return s;
}

Signal MakeMetalStep1b(Random& random) {
    Signal s;
    AddTone(s, {.hz = 175.0, .toHz = 125.0, .gain = 0.6, .attack = 0.001, .decay = 0.035});
    AddNoise(s, {.gain = 0.5, .decay = 0.016, .filter = FilterKind::BandPass, .hz = 1500.0, .q = 1.0}, random);
    AddModes(s, 0.002, 392.0, {{1.0, 1.0, 0.07}, {2.41, 0.6, 0.05}, {3.3, 0.4, 0.04}, {5.1, 0.25, 0.03}}, 0.5);
    return s;
}

// The paddle: a soft rubbery bop, lower and rounder than any brick.
Signal MakeBallPad(Random& random) {
    Signal s;
    AddNoise(s, {.gain = 0.3, .decay = 0.004, .filter = FilterKind::LowPass, .hz = 1500.0}, random);
    AddTone(s, {.hz = 520.0, .toHz = 300.0, .glide = 0.05, .gain = 1.0, .attack = 0.0015, .decay = 0.045});
    AddTone(s, {.wave = Wave::Triangle,
                .hz = 1040.0,
                .toHz = 600.0,
                .glide = 0.05,
                .gain = 0.2,
                .attack = 0.0015,
                .decay = 0.03});
    return s;
}

// The walls: dry ticks, barely longer than the click itself.
Signal MakeBallWall(Random& random) {
    Signal s;
    AddNoise(s, {.gain = 0.8, .decay = 0.004, .filter = FilterKind::BandPass, .hz = 3000.0, .q = 2.0}, random);
    AddTone(s, {.hz = 2200.0, .gain = 0.4, .attack = 0.0005, .decay = 0.012});
    AddTone(s, {.hz = 900.0, .gain = 0.35, .attack = 0.0005, .decay = 0.01});
    return s;
}

Signal MakeBallWall2(Random& random) {
    Signal s;
    AddNoise(s, {.gain = 0.8, .decay = 0.005, .filter = FilterKind::BandPass, .hz = 2200.0, .q = 2.0}, random);
    AddTone(s, {.hz = 1700.0, .gain = 0.4, .attack = 0.0005, .decay = 0.014});
    AddTone(s, {.hz = 760.0, .gain = 0.35, .attack = 0.0005, .decay = 0.012});
    return s;
}

// The electric ball: a buzzing spark on bricks and balls ...
Signal MakeBallElectro(Random& random) {
    Signal s;
    AddTone(s, {.wave = Wave::Saw,
                .hz = 220.0,
                .toHz = 160.0,
                .gain = 0.8,
                .attack = 0.001,
                .decay = 0.05,
                .filter = FilterKind::BandPass,
                .filterHz = 2200.0,
                .filterToHz = 900.0,
                .filterQ = 0.9});
    AddCrackle(s,
               {.length = 0.09,
                .perSecond = 600.0,
                .toPerSecond = 150.0,
                .gain = 0.6,
                .grain = 0.0008,
                .hz = 3000.0,
                .fade = 0.04},
               random);
    AddTone(s, {.hz = 3000.0, .toHz = 800.0, .gain = 0.3, .attack = 0.0005, .decay = 0.03});
    return s;
}

// ... and a dry crackle on the walls.
Signal MakeBallWallElectro(Random& random) {
    Signal s;
    AddCrackle(s,
               {.length = 0.1,
                .perSecond = 700.0,
                .toPerSecond = 200.0,
                .gain = 0.8,
                .grain = 0.0007,
                .hz = 2500.0,
                .fade = 0.04},
               random);
    AddTone(s, {.wave = Wave::Saw,
                .hz = 150.0,
                .gain = 0.6,
                .attack = 0.001,
                .decay = 0.04,
                .filter = FilterKind::BandPass,
                .filterHz = 1500.0,
                .filterQ = 1.0});
    return s;
}

Signal MakeBallWallElectro2(Random& random) {
    Signal s;
    AddCrackle(s,
               {.length = 0.13,
                .perSecond = 900.0,
                .toPerSecond = 250.0,
                .gain = 0.8,
                .grain = 0.0008,
                .hz = 2000.0,
                .fade = 0.05},
               random);
    AddTone(s, {.wave = Wave::Square,
                .hz = 95.0,
                .gain = 0.5,
                .attack = 0.001,
                .decay = 0.05,
                .filter = FilterKind::BandPass,
                .filterHz = 1200.0,
                .filterQ = 1.0});
    return s;
}

// The key brick: a mechanical toggle, two clicks close together.
Signal MakeSwitch1(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 2000.0, 0.7, 0.003);
    AddTone(s, {.hz = 3200.0, .gain = 0.4, .attack = 0.0005, .decay = 0.006});
    AddTone(s, {.hz = 600.0, .gain = 0.4, .attack = 0.0005, .decay = 0.015});
    AddClick(s, random, 0.035, 2000.0, 0.5, 0.003);
    AddTone(s, {.at = 0.035, .hz = 2600.0, .gain = 0.35, .attack = 0.0005, .decay = 0.007});
    AddTone(s, {.at = 0.035, .hz = 500.0, .gain = 0.3, .attack = 0.0005, .decay = 0.015});
    return s;
}

// The bouncing bricks: a springy boing whose wobble dies away.
Signal MakeRubberWall(Random&) {
    Signal s;
    AddTone(s, {.hz = 260.0,
                .toHz = 190.0,
                .glide = 0.08,
                .gain = 1.0,
                .attack = 0.002,
                .decay = 0.09,
                .length = 0.35,
                .vibratoHz = 17.0,
                .vibratoSemitones = 3.0,
                .vibratoFade = 0.1});
    AddTone(s, {.hz = 520.0,
                .toHz = 380.0,
                .glide = 0.08,
                .gain = 0.3,
                .attack = 0.002,
                .decay = 0.06,
                .vibratoHz = 17.0,
                .vibratoSemitones = 3.0,
                .vibratoFade = 0.1});
    return s;
}

// The pop-up ticks, one per brick as it appears, so only a few dozen milliseconds each.
Signal MakePopupMouseTick1(Random& random) {
    Signal s;
    AddClick(s, random, 0.0, 3500.0, 0.6, 0.002);
    AddTone(s, {.hz = 4200.0, .gain = 0.5, .attack = 0.0005, .decay = 0.004});
    return s;
}

Signal MakePopupMouseTick2(Random& random) {
    Signal s;
    AddNoise(s, {.gain = 0.6, .decay = 0.0025, .filter = FilterKind::BandPass, .hz = 2000.0, .q = 1.5}, random);
    AddTone(s, {.hz = 2500.0, .gain = 0.5, .attack = 0.0005, .decay = 0.005});
    return s;
}

Signal MakePopupTingSine(Random&) {
    Signal s;
    AddTone(s, {.hz = 1760.0, .gain = 0.8, .attack = 0.001, .decay = 0.011});
    AddTone(s, {.hz = 3520.0, .gain = 0.2, .attack = 0.001, .decay = 0.008});
    return s;
}

Signal MakePopupClick1(Random& random) {
    Signal s;
    AddNoise(s, {.gain = 0.6, .decay = 0.003, .filter = FilterKind::BandPass, .hz = 1500.0, .q = 1.5}, random);
    AddTone(s, {.hz = 1000.0, .gain = 0.5, .attack = 0.0005, .decay = 0.007});
    AddTone(s, {.hz = 2000.0, .gain = 0.3, .attack = 0.0005, .decay = 0.004});
    return s;
}

Signal MakePopupFootPad1(Random& random) {
    Signal s;
    AddNoise(s, {.gain = 0.4, .decay = 0.006, .filter = FilterKind::LowPass, .hz = 800.0}, random);
    AddTone(s, {.hz = 210.0, .toHz = 120.0, .gain = 0.9, .attack = 0.001, .decay = 0.014});
    return s;
}

}  // namespace datagen::sounds
