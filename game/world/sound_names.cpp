/*
 * Gives each sound index of the game world its file name.
 */
#include "game/world/sound_names.h"

// An entry's position is its index, and SoundIndex repeats those numbers by hand, so a name put in
// or taken out in the middle shifts all that follow. Repeated names count as slots too:
// "switch1.wav" fills 14 and 15, which leaves "rubberwall.wav" at 16, where kSoundRubberWall
// expects it.
const char* const soundNames[kSoundNameCount] = {
    "ball_block.wav",  // 0
    "ball_crack.wav",
    "ball_glass.wav",
    "ball_glow.wav",
    "ball_light.wav",
    "ball_liquid.wav",  // 5
    "ball_metal.wav",
    "ball_metal2.wav",
    "metalstep1.wav",
    "metalstep1b.wav",
    "ball_pad.wav",  // 10
    "ball_wall.wav",
    "ball_wall2.wav",
    "ball_electro.wav",
    "switch1.wav",
    "switch1.wav",  // 15
    "rubberwall.wav",
    "blowup.wav",
    "electricity.wav",
    "leveldone.wav",
    "gameover.wav",  // 20
    "liquidflow.wav",
    "loseball.wav",
    "power1.wav",
    "powerup1.wav",
    "powerup2.wav",  // 25
    "powerup3.wav",
    "power2.wav",
    "flyingsaucersample.wav",
    "menu.wav",
    "menu2.wav",  // 30
    "menu3.wav",
    "levelon.wav",
    "panel3.wav",
    "squarepickup1.wav",
    "squarepickup2.wav",  // 35
    "squarepickup3.wav",
    "squarepickup4.wav",
    "squarepickup5.wav",
    "squarepickup6.wav",
    "squarepickup7.wav",  // 40
    "squarepickup8.wav",
    "xp_off_broken_m.wav",
    "majoropening.wav",
    "merging.wav",
    "ziren.wav",  // 45
    "arc_weld.wav",
    "bellpickup3.wav",
    "bellpickup3.wav",
    "bellpickup3.wav",
    "vap.wav",  // 50
    "",
    "whitelaser3.wav",
    "",
    "xurincoming.wav",
    "",  // 55
    "vap.wav",
    "",
    "blowup.wav",
    "zumbo.wav",
    "zumbo explode.wav",  // 60
    "zumbo tehe.wav",
};
