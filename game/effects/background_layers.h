#pragma once

// The layers behind the bricks, drawn first in every playing frame: the field is cleared (the
// border picture with its field black, or black), the common layer speed eases towards its target
// (five times faster once every XP skill is complete), and the space gas and the star field are
// filled, moved and drawn, each while its option is on. The drifting pictures are objects of their
// own (background_pictures.h).

// Speed factor of the gas and the stars, and the value it moves towards by 2 per second of layer
// time; both 1 at start and kept from level to level.
extern float layerSpeed;
extern float layerSpeedTarget;

// dt: the frame's real step; baseSpeed: the game-speed option (0 while paused). The fast key and
// slow motion do not reach the layers.
void DrawBackgroundLayers(float dt, float baseSpeed);
