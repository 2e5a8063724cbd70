#include "game/world/playfield.h"

// The 640 by 480 layout's values, until the first game set-up maps them onto the screen.
int32_t playfieldLeft = 63;
int32_t playfieldRight = 577;
int32_t playfieldTop = 82;
int32_t playfieldBottom = 448;
int32_t brickFloorY = 150;
