// The sounds that tell the player something: the menu's blips, items caught, bonuses paid, the
// jingles of a level won or lost. They share two voices (a glassy chime and a soft square lead)
// and a small room, so that they sound like one family; notes go up for good news and down for bad.
#include "tools/datagen/sounds_recipes.h"
#include "tools/datagen/sounds_voices.h"

namespace datagen::sounds {
namespace {

// A bell-like chime: a sine with a bright FM strike that fades into a pure tone.
Tone Chime(double decay, double gain = 0.6) {
    return {.gain = gain, .attack = 0.002, .decay = decay, .fmRatio = 3.0, .fmIndex = 1.2, .fmIndexDecay = 0.04};
}

// A soft square lead for fanfares and coins: a pulse with its top rounded off.
Tone Lead(double decay, double gain = 0.5, double hold = 0.0) {
    return {.wave = Wave::Pulse,
            .gain = gain,
            .attack = 0.004,
            .hold = hold,
            .decay = decay,
            .pulseWidth = 0.35,
            .filter = FilterKind::LowPass,
            .filterHz = 3200.0,
            .filterToHz = 1800.0};
}

// The bonus family: a quick run of chimes over the same run an octave down in the lead, then a
// little room around it.
Signal Bonus(const std::vector<double>& notes, double step, double ring) {
    Signal s;
    AddArpeggio(s, 0.0, step, notes, Chime(ring));
    std::vector<double> lower;
    for (double note : notes) lower.push_back(note - 12.0);
    AddArpeggio(s, 0.0, step, lower, Lead(ring * 0.5, 0.25));
    Reverb(s, 0.8, 0.4, 0.25, 0.3);
    return s;
}

}  // namespace

// The menu: confirm is a rising two-note blip, the alternative a glide, moving a plain short tick.
Signal MakeMenu(Random&) {
    Signal s;
    AddTone(s, {.wave = Wave::Square,
                .hz = 880.0,
                .gain = 0.5,
                .attack = 0.001,
                .hold = 0.02,
                .decay = 0.01,
                .length = 0.04,
                .filter = FilterKind::LowPass,
                .filterHz = 3000.0});
    AddTone(s, {.wave = Wave::Square,
                .at = 0.035,
                .hz = 1320.0,
                .gain = 0.5,
                .attack = 0.001,
                .hold = 0.015,
                .decay = 0.012,
                .length = 0.055,
                .filter = FilterKind::LowPass,
                .filterHz = 3500.0});
    return s;
}

Signal MakeMenu2(Random&) {
    Signal s;
    AddTone(s, {.wave = Wave::Triangle,
                .hz = 660.0,
                .toHz = 990.0,
                .glide = 0.03,
                .gain = 0.8,
                .attack = 0.002,
                .decay = 0.025,
                .length = 0.08});
    return s;
}

Signal MakeMenu3(Random& random) {
    Signal s;
    AddNoise(s, {.gain = 0.2, .decay = 0.001, .filter = FilterKind::HighPass, .hz = 4000.0}, random);
    AddTone(s, {.wave = Wave::Triangle, .hz = 1320.0, .gain = 0.8, .attack = 0.001, .decay = 0.011, .length = 0.045});
    return s;
}

// A popup has opened: a small round pop.
Signal MakePacDot5(Random&) {
    Signal s;
    AddTone(s,
            {.hz = 600.0, .toHz = 1200.0, .glide = 0.03, .gain = 0.9, .attack = 0.002, .decay = 0.025, .length = 0.09});
    AddTone(s, {.hz = 1200.0, .toHz = 2400.0, .glide = 0.03, .gain = 0.15, .attack = 0.002, .decay = 0.015});
    return s;
}

// "Not now": a low double buzz.
Signal MakePanel3(Random&) {
    Signal s;
    AddTone(s, {.wave = Wave::Square,
                .hz = 160.0,
                .gain = 0.6,
                .attack = 0.003,
                .hold = 0.06,
                .decay = 0.015,
                .length = 0.1,
                .filter = FilterKind::LowPass,
                .filterHz = 1200.0});
    AddTone(s, {.wave = Wave::Square,
                .at = 0.12,
                .hz = 130.0,
                .gain = 0.6,
                .attack = 0.003,
                .hold = 0.07,
                .decay = 0.02,
                .length = 0.12,
                .filter = FilterKind::LowPass,
                .filterHz = 1000.0});
    return s;
}

// An item caught: two chimes a fourth apart.
Signal MakePower1(Random&) {
    Signal s;
    AddArpeggio(s, 0.0, 0.06, {84.0, 89.0}, Chime(0.12));
    Reverb(s, 0.7, 0.4, 0.2, 0.2);
    return s;
}

// A new ball released: a rising whoosh that lands on a chime.
Signal MakePower2(Random& random) {
    Signal s;
    AddNoise(s,
             {.length = 0.32,
              .gain = 0.7,
              .attack = 0.2,
              .decay = 0.05,
              .filter = FilterKind::BandPass,
              .hz = 400.0,
              .toHz = 3000.0,
              .q = 2.0},
             random);
    AddTone(s, {.hz = 300.0, .toHz = 900.0, .gain = 0.4, .attack = 0.2, .decay = 0.04, .length = 0.3});
    AddArpeggio(s, 0.26, 0.05, {88.0, 95.0}, Chime(0.1, 0.5));
    return s;
}

// Point items, 100, 200 and 500: a coin, a three-note and a four-note sparkle.
Signal MakePowerUp1(Random&) {
    Signal s;
    AddTone(s, {.wave = Wave::Pulse,
                .hz = NoteHz(83.0),
                .gain = 0.5,
                .attack = 0.002,
                .hold = 0.04,
                .decay = 0.01,
                .length = 0.06,
                .pulseWidth = 0.35,
                .filter = FilterKind::LowPass,
                .filterHz = 3200.0});
    AddTone(s, {.wave = Wave::Pulse,
                .at = 0.055,
                .hz = NoteHz(88.0),
                .gain = 0.5,
                .attack = 0.002,
                .hold = 0.05,
                .decay = 0.07,
                .pulseWidth = 0.35,
                .filter = FilterKind::LowPass,
                .filterHz = 3200.0});
    return s;
}

Signal MakePowerUp2(Random&) { return Bonus({84.0, 88.0, 91.0}, 0.045, 0.1); }

Signal MakePowerUp3(Random&) {
    Signal s = Bonus({84.0, 88.0, 91.0, 96.0}, 0.05, 0.14);
    Echo(s, 0.11, 0.3, 0.25, 0.2);
    return s;
}

// A gem: a bell that rings out, struck twice in a major third.
Signal MakeBellPickup3(Random&) {
    Signal s;
    Tone bell = {.gain = 0.6, .attack = 0.001, .decay = 0.22, .fmRatio = 3.5, .fmIndex = 2.0, .fmIndexDecay = 0.08};
    AddArpeggio(s, 0.0, 0.08, {88.0, 92.0}, bell);
    Reverb(s, 1.0, 0.3, 0.25, 0.3);
    return s;
}

// The bonuses, each its own run so that the player learns them apart.
Signal MakeSquarePickup1(Random&) {
    Signal s = Bonus({84.0, 91.0, 96.0, 100.0}, 0.06, 0.16);
    Echo(s, 0.12, 0.3, 0.25, 0.2);
    return s;
}

Signal MakeSquarePickup2(Random&) { return Bonus({86.0, 90.0, 93.0, 98.0}, 0.05, 0.12); }
Signal MakeSquarePickup3(Random&) { return Bonus({88.0, 92.0, 95.0, 100.0}, 0.05, 0.12); }
Signal MakeSquarePickup4(Random&) { return Bonus({89.0, 93.0, 96.0}, 0.055, 0.12); }
Signal MakeSquarePickup5(Random&) { return Bonus({79.0, 83.0, 86.0, 91.0}, 0.05, 0.13); }
Signal MakeSquarePickup6(Random&) { return Bonus({81.0, 85.0, 88.0, 93.0}, 0.05, 0.12); }

Signal MakeSquarePickup7(Random&) {
    Signal s = Bonus({84.0, 86.0, 88.0, 91.0, 96.0}, 0.05, 0.14);
    Echo(s, 0.1, 0.3, 0.2, 0.2);
    return s;
}

Signal MakeSquarePickup8(Random& random) {
    Signal s = Bonus({88.0, 95.0}, 0.07, 0.15);
    AddCrackle(s,
               {.at = 0.07,
                .length = 0.25,
                .perSecond = 60.0,
                .gain = 0.15,
                .grain = 0.004,
                .filter = FilterKind::BandPass,
                .hz = 6000.0,
                .q = 4.0,
                .fade = 0.12},
               random);
    return s;
}

// The multiplier "x N": two tones that slide together into one.
Signal MakeMerging(Random&) {
    Signal s;
    AddTone(s, {.hz = 600.0, .toHz = 880.0, .glide = 0.16, .gain = 0.5, .attack = 0.01, .hold = 0.12, .decay = 0.06});
    AddTone(s, {.hz = 1300.0, .toHz = 880.0, .glide = 0.16, .gain = 0.4, .attack = 0.01, .hold = 0.12, .decay = 0.06});
    AddTone(s, {.at = 0.16,
                .hz = 1760.0,
                .gain = 0.3,
                .attack = 0.002,
                .decay = 0.08,
                .fmRatio = 3.0,
                .fmIndex = 1.0,
                .fmIndexDecay = 0.04});
    return s;
}

// An XP skill completed: a chord that opens up, brass-like, with a bell on top.
Signal MakeMajorOpening(Random&) {
    Signal s;
    const double notes[] = {60.0, 64.0, 67.0, 72.0};
    for (int k = 0; k < 4; ++k) {
        AddTone(s, {.wave = Wave::Saw,
                    .at = 0.07 * k,
                    .hz = NoteHz(notes[k]),
                    .gain = 0.3,
                    .attack = 0.05,
                    .hold = 0.6 - 0.07 * k,
                    .decay = 0.25,
                    .filter = FilterKind::LowPass,
                    .filterHz = 500.0,
                    .filterToHz = 3500.0});
    }
    AddTone(s, {.at = 0.35,
                .hz = NoteHz(84.0),
                .gain = 0.4,
                .attack = 0.002,
                .decay = 0.3,
                .fmRatio = 3.5,
                .fmIndex = 1.5,
                .fmIndexDecay = 0.1});
    Reverb(s, 1.0, 0.3, 0.3, 0.5);
    return s;
}

// Never played by name, shipped all the same: a descending, stuttering glitch ...
Signal MakeXpOffBroken(Random& random) {
    Signal s;
    double note = 84.0;
    for (int k = 0; k < 8; ++k) {
        note -= random.Range(1.0, 4.0);
        AddTone(s, {.wave = Wave::Pulse,
                    .at = 0.045 * k,
                    .hz = NoteHz(note),
                    .gain = 0.4,
                    .attack = 0.001,
                    .hold = 0.03,
                    .decay = 0.01,
                    .length = 0.05,
                    .pulseWidth = 0.2,
                    .filter = FilterKind::LowPass,
                    .filterHz = 2500.0});
    }
    return s;
}

// ... and a short burst of digital chatter.
Signal MakeDigitalD(Random& random) {
    Signal s;
    for (int k = 0; k < 7; ++k) {
        AddTone(s, {.wave = Wave::Square,
                    .at = 0.035 * k,
                    .hz = NoteHz(84.0 + 12.0 * random.Uniform()),
                    .gain = 0.35,
                    .attack = 0.001,
                    .hold = 0.022,
                    .decay = 0.005,
                    .length = 0.03,
                    .filter = FilterKind::LowPass,
                    .filterHz = 4000.0});
    }
    return s;
}

// Level won: a bright rising fanfare on a held major chord.
Signal MakeLevelDone(Random&) {
    Signal s;
    const struct {
        double at, note, hold;
    } melody[] = {{0.0, 67.0, 0.06},  {0.1, 72.0, 0.06},  {0.2, 76.0, 0.06}, {0.3, 79.0, 0.1},
                  {0.45, 76.0, 0.06}, {0.55, 79.0, 0.06}, {0.7, 84.0, 0.6}};
    for (const auto& n : melody) {
        Tone lead = Lead(0.12, 0.45, n.hold);
        lead.at = n.at;
        lead.hz = NoteHz(n.note);
        AddTone(s, lead);
        Tone chime = Chime(0.15, 0.25);
        chime.at = n.at;
        chime.hz = NoteHz(n.note + 12.0);
        AddTone(s, chime);
    }
    for (double note : {60.0, 64.0, 67.0}) {
        AddTone(s, {.wave = Wave::Triangle,
                    .at = 0.7,
                    .hz = NoteHz(note),
                    .gain = 0.3,
                    .attack = 0.01,
                    .hold = 0.5,
                    .decay = 0.25});
    }
    AddTone(s, {.wave = Wave::Triangle,
                .at = 0.7,
                .hz = NoteHz(48.0),
                .gain = 0.4,
                .attack = 0.01,
                .hold = 0.5,
                .decay = 0.3});
    Reverb(s, 1.0, 0.35, 0.25, 0.5);
    return s;
}

// Level lost: four falling notes, the last one drooping with a slow vibrato.
Signal MakeGameOver(Random&) {
    Signal s;
    const double notes[] = {67.0, 66.0, 65.0, 64.0};
    for (int k = 0; k < 4; ++k) {
        const bool last = k == 3;
        AddTone(s, {.wave = Wave::Saw,
                    .at = 0.36 * k,
                    .hz = NoteHz(notes[k]),
                    .toHz = last ? NoteHz(notes[k] - 1.0) : 0.0,
                    .gain = 0.5,
                    .attack = 0.02,
                    .hold = last ? 0.55 : 0.22,
                    .decay = last ? 0.2 : 0.05,
                    .vibratoHz = last ? 5.0 : 0.0,
                    .vibratoSemitones = last ? 0.3 : 0.0,
                    .filter = FilterKind::LowPass,
                    .filterHz = 1400.0,
                    .filterToHz = 700.0});
    }
    AddTone(s, {.wave = Wave::Triangle,
                .at = 1.08,
                .hz = NoteHz(40.0),
                .gain = 0.5,
                .attack = 0.02,
                .hold = 0.55,
                .decay = 0.2});
    Reverb(s, 1.0, 0.45, 0.2, 0.4);
    return s;
}

// A ball lost: a long fall in pitch fading into the dark.
Signal MakeLoseBall(Random& random) {
    Signal s;
    AddTone(s, {.hz = 880.0,
                .toHz = 110.0,
                .glide = 0.8,
                .gain = 0.7,
                .attack = 0.005,
                .hold = 0.3,
                .decay = 0.2,
                .vibratoHz = 9.0,
                .vibratoSemitones = 0.4});
    AddTone(s, {.wave = Wave::Triangle,
                .hz = 440.0,
                .toHz = 55.0,
                .glide = 0.8,
                .gain = 0.35,
                .attack = 0.005,
                .hold = 0.3,
                .decay = 0.2});
    AddNoise(s,
             {.length = 0.9,
              .gain = 0.12,
              .attack = 0.2,
              .decay = 0.2,
              .filter = FilterKind::LowPass,
              .hz = 1500.0,
              .toHz = 200.0},
             random);
    Reverb(s, 1.0, 0.5, 0.2, 0.3);
    return s;
}

// A tank refilled: liquid rushing in, bubbles rising through it.
Signal MakeLiquidFlow(Random& random) {
    Signal s;
    AddNoise(s,
             {.length = 1.0,
              .gain = 0.35,
              .attack = 0.15,
              .hold = 0.45,
              .decay = 0.12,
              .filter = FilterKind::BandPass,
              .hz = 500.0,
              .toHz = 900.0,
              .q = 1.5},
             random);
    for (int k = 0; k < 26; ++k) {
        const double at = random.Range(0.0, 0.85);
        const double hz = random.Range(350.0, 900.0);
        AddTone(s, {.at = at,
                    .hz = hz,
                    .toHz = hz * 1.8,
                    .glide = 0.025,
                    .gain = random.Range(0.2, 0.45),
                    .attack = 0.002,
                    .decay = 0.018});
    }
    return s;
}

// Energy running low: a two-tone alarm, twice.
Signal MakeZiren(Random&) {
    Signal s;
    for (int k = 0; k < 4; ++k) {
        const double from = k % 2 == 0 ? 660.0 : 880.0;
        const double to = k % 2 == 0 ? 880.0 : 660.0;
        AddTone(s, {.wave = Wave::Square,
                    .at = 0.25 * k,
                    .hz = from,
                    .toHz = to,
                    .glide = 0.03,
                    .gain = 0.4,
                    .attack = 0.01,
                    .hold = 0.22,
                    .decay = 0.01,
                    .length = 0.26,
                    .filter = FilterKind::LowPass,
                    .filterHz = 2000.0});
    }
    return s;
}

}  // namespace datagen::sounds
