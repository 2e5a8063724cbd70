// The loud moments: the paddle's guns, bricks and the saucer blowing up, the brick blaster's bolt,
// the creature that peeks in from the side, and the thunder of the ending's fireworks. Shots fire
// in quick succession and bricks break in chains, so those stay short; the rest may ring.
#include "tools/datagen/sounds_recipes.h"
#include "tools/datagen/sounds_voices.h"

namespace datagen::sounds {

// Zapper and cannon: a quick falling "pew".
Signal MakeVap(Random& random) {
    // The layers are added into one signal from time zero, with the noise giving the click of the
    // attack and the two falling tones the body.
    Signal s;
    AddNoise(s, {.gain = 0.3, .decay = 0.003, .filter = FilterKind::HighPass, .hz = 3000.0}, random);
    AddTone(s, {.wave = Wave::Square,
                .hz = 1800.0,
                .toHz = 300.0,
                .glide = 0.09,
                .gain = 0.55,
                .attack = 0.001,
                .decay = 0.045,
                .filter = FilterKind::LowPass,
                .filterHz = 5000.0,
                .filterToHz = 1500.0});
    // The undertone runs an octave below the square wave: 900 to 150 Hz against 1800 to 300 Hz,
    // both a fall of 6 to 1 over the same 0.09 s. Changing one glide or end pitch alone would pull
    // the two apart.
    AddTone(s, {.hz = 900.0, .toHz = 150.0, .glide = 0.09, .gain = 0.3, .attack = 0.001, .decay = 0.05});
    return s;
}

// The laser: a brighter, longer beam that shimmers as it falls.
Signal MakeWhiteLaser3(Random&) {
    Signal s;
    // The modulator at half the carrier's frequency adds partials between the harmonics. Its index
    // has a decay of its own, 0.06 s, so the tone grows plainer as it falls.
    AddTone(s, {.hz = 3000.0,
                .toHz = 600.0,
                .glide = 0.2,
                .gain = 0.6,
                .attack = 0.001,
                .hold = 0.03,
                .decay = 0.07,
                .fmRatio = 0.5,
                .fmIndex = 1.5,
                .fmIndexDecay = 0.06});
    // Start and end pitches are half those of the tone above and the glide time is the same, so
    // the saw stays an octave below it all the way down.
    AddTone(s, {.wave = Wave::Saw,
                .hz = 1500.0,
                .toHz = 300.0,
                .glide = 0.2,
                .gain = 0.25,
                .attack = 0.001,
                .hold = 0.03,
                .decay = 0.06,
                .filter = FilterKind::LowPass,
                .filterHz = 4000.0,
                .filterToHz = 1200.0});
    // The echo has to come after both tones, since it repeats only what the signal already holds.
    // Repeats follow at 45 ms and 90 ms with gains 0.3 and 0.3 * 0.25 = 0.075, and the extra 0.1 s
    // leaves room for both behind the last dry sample.
    Echo(s, 0.045, 0.25, 0.3, 0.1);
    return s;
}

// The gluon: a wobbling pulse that climbs.
Signal MakeXurIncoming(Random&) {
    Signal s;
    // Only this upper voice asks for vibrato, 30 times a second, which is fast enough to be heard
    // as a rough wobble and not as a slow bend.
    AddTone(s, {.wave = Wave::Triangle,
                .hz = 200.0,
                .toHz = 600.0,
                .glide = 0.25,
                .gain = 0.7,
                .attack = 0.005,
                .hold = 0.1,
                .decay = 0.06,
                .vibratoHz = 30.0,
                .vibratoSemitones = 3.0});
    // A plain voice an octave lower climbs by the same 3 to 1 over the same 0.25 s, giving the
    // wobble a steady pitch to beat against.
    AddTone(s, {.hz = 100.0, .toHz = 300.0, .glide = 0.25, .gain = 0.5, .attack = 0.005, .hold = 0.1, .decay = 0.05});
    return s;
}

// A brick (or the saucer) blowing apart: a thump, a burst closing down and a few pieces.
Signal MakeBlowUp(Random& random) {
    Signal s;
    // Noise and thump start together so that they are heard as one blow; the noise filter closes
    // from 4000 to 300 Hz, which turns a bright burst into a dull one.
    AddNoise(s,
             {.gain = 0.9, .attack = 0.001, .decay = 0.09, .filter = FilterKind::LowPass, .hz = 4000.0, .toHz = 300.0},
             random);
    AddTone(s, {.hz = 130.0, .toHz = 45.0, .glide = 0.15, .gain = 0.9, .attack = 0.001, .decay = 0.07});
    // The pieces start 10 ms late, behind the front of the blast. At 80 grains a second over 0.2 s
    // the settings ask for roughly 16, few enough to be heard one by one.
    AddCrackle(s,
               {.at = 0.01,
                .length = 0.2,
                .perSecond = 80.0,
                .gain = 0.35,
                .grain = 0.003,
                .filter = FilterKind::BandPass,
                .hz = 2500.0,
                .q = 1.2,
                .fade = 0.08},
               random);
    return s;
}

// The brick blaster: a bolt of lightning from the brick to a tank.
Signal MakeBrickBlaster(Random& random) {
    Signal s;
    // Density and grain time work together: 1200 grains a second of 0.0008 s fill about 0.96 of
    // the time, close to a continuous tearing, while 300 a second fill 0.24 and leave audible
    // gaps. Raising either value thickens the crackle into plain noise.
    AddCrackle(s,
               {.length = 0.3,
                .perSecond = 1200.0,
                .toPerSecond = 300.0,
                .gain = 0.7,
                .grain = 0.0008,
                .hz = 2000.0,
                .fade = 0.12},
               random);
    // The band-pass sweeps from 1800 down to 600 Hz over a saw fixed at 90 Hz, so the movement
    // comes from which harmonics pass, from about the 20th to about the 7th, and not from the
    // pitch.
    AddTone(s, {.wave = Wave::Saw,
                .hz = 90.0,
                .gain = 0.6,
                .attack = 0.002,
                .hold = 0.05,
                .decay = 0.1,
                .filter = FilterKind::BandPass,
                .filterHz = 1800.0,
                .filterToHz = 600.0,
                .filterQ = 1.0});
    AddTone(s, {.hz = 2500.0, .toHz = 200.0, .glide = 0.3, .gain = 0.35, .attack = 0.001, .decay = 0.1});
    AddNoise(s, {.gain = 0.6, .attack = 0.0005, .decay = 0.006, .filter = FilterKind::HighPass, .hz = 1500.0}, random);
    return s;
}

// The creature says hello ("zum-bo") ...
Signal MakeZumbo(Random&) {
    Signal s;
    // Holds what the two syllables share. It sets no pitch, so each copy must fill in its own
    // before it is added; a change here alters both syllables.
    const Tone voice = {.wave = Wave::Pulse,
                        .gain = 0.6,
                        .attack = 0.01,
                        .decay = 0.04,
                        .vibratoHz = 12.0,
                        .vibratoSemitones = 0.5,
                        .pulseWidth = 0.3,
                        .filter = FilterKind::LowPass,
                        .filterHz = 1800.0};
    Tone zum = voice;
    // The length of 0.2 s ends this syllable before the next one starts at 0.21 s. If it is made
    // longer, the two run into each other unless the second start moves as well.
    zum.hz = 300.0, zum.toHz = 500.0, zum.hold = 0.12, zum.length = 0.2;
    AddTone(s, zum);
    Tone bo = voice;
    // Falls where the first syllable rose, and overrides the shared decay with a longer one so
    // that the word trails off.
    bo.at = 0.21, bo.hz = 520.0, bo.toHz = 400.0, bo.hold = 0.16, bo.decay = 0.06;
    AddTone(s, bo);
    return s;
}

// ... pops when caught, in a shower of sparks ...
Signal MakeZumboExplode(Random& random) {
    Signal s;
    AddNoise(s,
             {.gain = 0.8, .attack = 0.001, .decay = 0.06, .filter = FilterKind::LowPass, .hz = 2500.0, .toHz = 500.0},
             random);
    AddTone(s, {.hz = 220.0, .toHz = 60.0, .glide = 0.12, .gain = 0.8, .attack = 0.001, .decay = 0.06});
    // Ten sparks start at random between 0.03 and 0.43 s, after the pop. Pitches are drawn from
    // note 88 up to 100, about 1319 to 2637 Hz, and are not rounded to whole notes.
    for (int k = 0; k < 10; ++k) {
        // Each spark takes two draws, time first and then pitch, because braced initialisers are
        // evaluated in order. An added draw or a changed spark count shifts whatever is drawn
        // later from this generator.
        AddTone(s, {.at = 0.03 + 0.4 * random.Uniform(),
                    .hz = NoteHz(88.0 + 12.0 * random.Uniform()),
                    .gain = 0.2,
                    .attack = 0.001,
                    .decay = 0.04,
                    .fmRatio = 3.0,
                    .fmIndex = 1.0,
                    .fmIndexDecay = 0.02});
    }
    return s;
}

// ... and giggles when it gets away.
Signal MakeZumboTehe(Random&) {
    Signal s;
    for (int k = 0; k < 4; ++k) {
        const double lift = k == 0 ? 1.0 : 1.15;  // "te" then "he-he-he", a little higher
        // The second harmonic is a tone of its own at double the pitch and lower gain. For k = 1
        // the pair glides from 1035 to 1437.5 Hz and from 2070 to 2875 Hz, so the two stay an
        // octave apart.
        for (int harmonic = 1; harmonic <= 2; ++harmonic) {
            // Syllables start every 0.11 s, at 0, 0.11, 0.22 and 0.33 s, and last 0.08 s, which
            // leaves 0.03 s of silence between them. A length above the spacing would blur the
            // giggle into one sound.
            AddTone(s, {.at = 0.11 * k,
                        .hz = 900.0 * lift * harmonic,
                        .toHz = 1250.0 * lift * harmonic,
                        .glide = 0.03,
                        .gain = harmonic == 1 ? 0.55 : 0.2,
                        .attack = 0.006,
                        .hold = 0.04,
                        .decay = 0.02,
                        .length = 0.08,
                        .vibratoHz = 25.0,
                        .vibratoSemitones = 0.6});
        }
    }
    return s;
}

// Fireworks: a sharp crack and a long rumble with crackling embers.
Signal MakeSlapThunder1(Random& random) {
    Signal s;
    // High-passed and gone within a few hundredths of a second, the crack keeps clear of the low
    // rumble that starts with it and swells over 10 ms.
    AddNoise(s, {.gain = 1.0, .attack = 0.0005, .decay = 0.012, .filter = FilterKind::HighPass, .hz = 1200.0}, random);
    AddNoise(s,
             {.length = 1.2,
              .gain = 0.9,
              .attack = 0.01,
              .decay = 0.3,
              .filter = FilterKind::LowPass,
              .hz = 600.0,
              .toHz = 120.0},
             random);
    AddTone(s, {.hz = 80.0, .toHz = 40.0, .gain = 0.5, .attack = 0.005, .decay = 0.2});
    // Embers thin out from 90 to 10 grains a second and end at 0.95 s, inside the rumble's 1.2 s,
    // so the rumble is the last thing heard.
    AddCrackle(s,
               {.at = 0.05,
                .length = 0.9,
                .perSecond = 90.0,
                .toPerSecond = 10.0,
                .gain = 0.3,
                .grain = 0.003,
                .filter = FilterKind::BandPass,
                .hz = 3000.0,
                .q = 1.0,
                .fade = 0.4},
               random);
    return s;
}

// A second firework, told apart by its double crack, higher rumble and denser embers, so that the
// two do not sound like one file repeated.
Signal MakeSlapThunder2(Random& random) {
    Signal s;
    // The cracks lie 90 ms apart with a decay of 10 ms, so the first has faded by nine time
    // constants, to about 0.0001, when the second strikes. Both draw on the same generator, one
    // after the other, and so differ in their noise.
    for (double at : {0.0, 0.09}) {
        AddNoise(s,
                 {.at = at, .gain = 0.9, .attack = 0.0005, .decay = 0.01, .filter = FilterKind::HighPass, .hz = 1500.0},
                 random);
    }
    AddNoise(s,
             {.length = 1.0,
              .gain = 0.8,
              .attack = 0.01,
              .decay = 0.25,
              .filter = FilterKind::LowPass,
              .hz = 800.0,
              .toHz = 150.0},
             random);
    AddTone(s, {.hz = 95.0, .toHz = 45.0, .gain = 0.45, .attack = 0.005, .decay = 0.16});
    // Starts at 0.1 s, just after the second crack, and ends at 0.9 s, before the rumble's 1.0 s
    // is over.
    AddCrackle(s,
               {.at = 0.1,
                .length = 0.8,
                .perSecond = 120.0,
                .toPerSecond = 15.0,
                .gain = 0.3,
                .grain = 0.0025,
                .filter = FilterKind::BandPass,
                .hz = 3500.0,
                .q = 1.0,
                .fade = 0.35},
               random);
    return s;
}

}  // namespace datagen::sounds
