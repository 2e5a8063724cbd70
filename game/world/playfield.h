#pragma once

#include <cstdint>

// Play-field bounds in screen pixels, set by game set-up from the virtual layout: the left and right
// edges, the top and bottom edges counted down from the top of the screen, and the lowest height
// (measured up from the bottom) that moving bricks may reach.
extern int32_t playfieldLeft;
extern int32_t playfieldRight;
extern int32_t playfieldTop;
extern int32_t playfieldBottom;
extern int32_t brickFloorY;
