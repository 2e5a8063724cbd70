/*
 * Holds the fixed table that turns a look number into image, frame count, speed, hit points and
 * kind, and the rule for which kinds a level needs gone. SetLook reads a row through
 * GetBrickLookInfo and hands it to the still set-up when the frame count is 0, otherwise to the
 * animated one. The row number is itself the look, so order matters: brick code tests 51 and 52
 * for the wide blast, 54 and 55 for ghost periods and several from 21 to 29 for metal sounds. A
 * row put in between would shift those meanings.
 */
#include "game/world/brick_looks.h"

namespace {

// One row per look. Animations are colour-keyed and loop forever; those that do not run by
// themselves change frame only through the brick's behaviour.
const BrickLookInfo kLooks[kBrickLookCount] = {
    {"bricks\\b_blued.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                          // 0: the default
    {"bricks\\b_greend.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                         // 1
    {"bricks\\b_redd.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                           // 2
    {"bricks\\b_oranged.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                        // 3
    {"bricks\\b_yellowd.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                        // 4
    {"bricks\\b_magentad.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                       // 5
    {"bricks\\b_cyand.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                          // 6
    {"bricks\\b_blue.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                           // 7
    {"bricks\\b_green.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                          // 8
    {"bricks\\b_red.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                            // 9
    {"bricks\\b_orange.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                         // 10
    {"bricks\\b_yellow.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                         // 11
    {"bricks\\b_magenta.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                        // 12
    {"bricks\\b_cyan.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                           // 13
    {"bricks\\b_bluel.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                          // 14
    {"bricks\\b_greenl.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                         // 15
    {"bricks\\b_redl.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                           // 16
    {"bricks\\b_orangel.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                        // 17
    {"bricks\\b_yellowl.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                        // 18
    {"bricks\\b_magental.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                       // 19
    {"bricks\\b_cyanl.bmp", 0, 0.0f, false, 1, BrickKind::Plain},                          // 20
    {"bricks\\b_mgold.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                        // 21
    {"bricks\\b_mbarrelblue.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                  // 22
    {"bricks\\b_mchrome.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                      // 23
    {"bricks\\b_mchrome2.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                     // 24
    {"bricks\\b_mcopper.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                      // 25
    {"bricks\\b_mlightgold.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                   // 26
    {"bricks\\b_mred.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                         // 27
    {"bricks\\b_msilver.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                      // 28
    {"bricks\\b_mskyblue.bmp", 0, 0.0f, false, 100, BrickKind::Metal},                     // 29
    {"bricks\\b_lred0000.bmp", 30, 30.0f, true, 1, BrickKind::LiquidRed},                  // 30
    {"bricks\\b_lblue0000.bmp", 30, 30.0f, true, 1, BrickKind::LiquidBlue},                // 31
    {"bricks\\b_bdirt00.bmp", 2, 30.0f, false, 2, BrickKind::Dirt},                        // 32
    {"bricks\\b_bdirtb00.bmp", 2, 30.0f, false, 2, BrickKind::Dirt},                       // 33
    {"bricks\\b_bdirtc00.bmp", 2, 30.0f, false, 2, BrickKind::Dirt},                       // 34
    {"bricks\\b_bglass00.bmp", 2, 30.0f, false, 2, BrickKind::Glass},                      // 35
    {"bricks\\b_blight00.bmp", 4, 30.0f, false, 4, BrickKind::Light},                      // 36
    {"bricks\\b_bglow00.bmp", 6, 30.0f, false, 6, BrickKind::Glow},                        // 37
    {"bricks\\b_bglowb00.bmp", 4, 30.0f, false, 4, BrickKind::Glow},                       // 38
    {"bricks\\b_bglowc00.bmp", 3, 30.0f, false, 3, BrickKind::Glow},                       // 39
    {"bricks\\b_move1.bmp", 0, 0.0f, false, 1, BrickKind::SwingRight},                     // 40
    {"bricks\\b_move1.bmp", 0, 0.0f, false, 1, BrickKind::SwingLeft},                      // 41
    {"bricks\\b_move2.bmp", 0, 0.0f, false, 1, BrickKind::SwingUp},                        // 42
    {"bricks\\b_move2.bmp", 0, 0.0f, false, 1, BrickKind::SwingDown},                      // 43
    {"bricks\\b_move3.bmp", 0, 0.0f, false, 1, BrickKind::SlideHorizontal},                // 44
    {"bricks\\b_move4.bmp", 0, 0.0f, false, 1, BrickKind::SlideVertical},                  // 45
    {"bricks\\b_mad.bmp", 0, 0.0f, false, 1, BrickKind::Mad},                              // 46
    {"bricks\\b_repell.bmp", 0, 0.0f, false, 1, BrickKind::Repel},                         // 47
    {"bricks\\b_attract.bmp", 0, 0.0f, false, 1, BrickKind::Attract},                      // 48
    {"bricks\\b_explode.bmp", 0, 0.0f, false, 1, BrickKind::Explode},                      // 49
    {"bricks\\b_explode00.bmp", 2, 30.0f, false, 2, BrickKind::Explode},                   // 50
    {"bricks\\b_explodebig.bmp", 0, 0.0f, false, 1, BrickKind::Explode},                   // 51
    {"bricks\\b_explodebig00.bmp", 2, 30.0f, false, 2, BrickKind::Explode},                // 52
    {"bricks\\b_ghost.bmp", 0, 0.0f, false, 1, BrickKind::Ghost},                          // 53
    {"bricks\\b_ghost_slow.bmp", 0, 0.0f, false, 1, BrickKind::Ghost},                     // 54
    {"bricks\\b_ghost_fast.bmp", 0, 0.0f, false, 1, BrickKind::Ghost},                     // 55
    {"bricks\\b_bounce_slow.bmp", 0, 0.0f, false, 1, BrickKind::BounceSlow},               // 56
    {"bricks\\b_bounce_fast.bmp", 0, 0.0f, false, 1, BrickKind::BounceFast},               // 57
    {"bricks\\b_bounce_slow_metal.bmp", 0, 0.0f, false, 100, BrickKind::BounceSlowMetal},  // 58
    {"bricks\\b_bounce_fast_metal.bmp", 0, 0.0f, false, 100, BrickKind::BounceFastMetal},  // 59
    {"bricks\\b_bglowd00.bmp", 5, 30.0f, false, 5, BrickKind::Glow},                       // 60
    {"bricks\\b_bglowe00.bmp", 4, 30.0f, false, 4, BrickKind::Glow},                       // 61
    {"bricks\\b_bglowf00.bmp", 4, 30.0f, false, 4, BrickKind::Glow},                       // 62
    {"bricks\\b_bglowg00.bmp", 4, 30.0f, false, 4, BrickKind::Glow},                       // 63
    {"bricks\\b_slot00.bmp", 6, 30.0f, false, 1, BrickKind::Slot},                         // 64
    {"bricks\\b_window00.bmp", 6, 30.0f, false, 1, BrickKind::Window},                     // 65
    {"bricks\\b_seq00.bmp", 3, 10.0f, false, 1, BrickKind::Sequence},                      // 66
    {"bricks\\b_keya00.bmp", 2, 30.0f, false, 1, BrickKind::Key},                          // 67
    {"bricks\\b_keyb00.bmp", 2, 30.0f, false, 1, BrickKind::Key},                          // 68
    {"bricks\\b_keyc00.bmp", 2, 30.0f, false, 1, BrickKind::Key},                          // 69
    {"bricks\\b_door_green00.bmp", 2, 30.0f, false, 1, BrickKind::DoorA},                  // 70
    {"bricks\\b_door_red00.bmp", 2, 30.0f, false, 1, BrickKind::DoorA},                    // 71
    {"bricks\\b_door_blue00.bmp", 2, 30.0f, false, 1, BrickKind::DoorA},                   // 72
    {"bricks\\b_door_yellow00.bmp", 2, 30.0f, false, 1, BrickKind::DoorB},                 // 73
    {"bricks\\b_door_magenta00.bmp", 2, 30.0f, false, 1, BrickKind::DoorB},                // 74
    {"bricks\\b_door_cyan00.bmp", 2, 30.0f, false, 1, BrickKind::DoorB},                   // 75
    {"bricks\\b_switcha00.bmp", 2, 30.0f, false, 1, BrickKind::SwitchA},                   // 76
    {"bricks\\b_switchb00.bmp", 2, 30.0f, false, 1, BrickKind::SwitchB},                   // 77
    {"bricks\\b_switchc00.bmp", 2, 30.0f, false, 1, BrickKind::SwitchA},                   // 78
    {"bricks\\b_switchd00.bmp", 2, 30.0f, false, 1, BrickKind::SwitchB},                   // 79
};

}  // namespace

// The kinds rely on how their rows are set up. SetStaticLook stores the home position and starts
// the ghost cycle, and SetAnimatedLook does neither, so the swinging, sliding and ghost kinds need
// a frame count of 0. The random slot frame and the window's first shut time are set in
// SetAnimatedLook, so those kinds need frames. Doors and switches need exactly two: with three,
// frame 1 would leave both DoorA, solid at the last frame, and DoorB, solid at frame 0, open.
const BrickLookInfo& GetBrickLookInfo(BrickLook look) {
    // A number past the end gets the default row instead of a read outside the table. SetLook
    // still stores the number it was given, so a brick's look can differ from the row that set it
    // up.
    if (look >= kBrickLookCount) return kLooks[0];
    // The reference points into the constant table, so it stays valid for the whole run. Hit
    // points and frames go together in rows that show damage: row 36 has 4 of both, so three hits
    // step the animation and the fourth destroys the brick.
    return kLooks[look];
}

// CountBricksToClear adds one for each brick whose kind gives true here. A new kind falls to the
// default and must be cleared, so one that hits cannot remove has to join the exceptions, or the
// count would not reach 0.
bool MustBeClearedToWin(BrickKind kind) {
    switch (kind) {
        // Hit takes points from metal kinds as from others, but their rows start at 100, so a
        // level does not wait for them.
        case BrickKind::Metal:
        case BrickKind::BounceFastMetal:
        case BrickKind::BounceSlowMetal:
        // Hit returns for slots, keys and switches before it takes a hit point, so hits do not
        // destroy them; counting them would keep the number above 0.
        case BrickKind::Slot:
        case BrickKind::Key:
        case BrickKind::SwitchA:
        case BrickKind::SwitchB: return false;
        // Doors, windows and sequence bricks count. A door takes damage only while it is solid, so
        // an open one needs a key hit first, and sequence bricks have to go in the order of their
        // numbers. The non-metal bounce kinds, with 1 hit point, count as well.
        default: return true;
    }
}
