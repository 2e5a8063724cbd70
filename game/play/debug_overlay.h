#pragma once

#include <cstdint>

// The developer's overlay, drawn last in every game frame: while the console word "stats" has
// switched it on, a column at the play field's right edge counts the particles of each effect pool
// and the milliseconds the overlay itself took; while the cheat console is open during play, its
// input line is shown near the top of the screen.
void DrawDebugOverlay();

// A one-pixel outline between two points of the 640 by 480 layout, y measured up from the bottom.
// The corners may come in either order; the outline covers [left, right) x [top, bottom) in screen
// pixels of the back buffer.
void DrawVirtualRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
// A line between two such points, drawn from the first towards the second (its end point left out).
void DrawVirtualLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
