#include "game/world/playfield.h"

int32_t playfieldLeft = 0;
int32_t playfieldRight = 0;
int32_t playfieldTop = 0;
int32_t playfieldBottom = 0;
int32_t brickFloorY = 0;
