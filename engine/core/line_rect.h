#pragma once

#include <cstdint>

// Where the integer line a*x + b*y + c = 0 crosses the border of the rectangle
// [xmin, xmax] x [ymin, ymax] (bounds inclusive). True when it meets the border in two points
// (equal when it only touches a corner), which are written to (x1, y1) and (x2, y2); the
// crossings are truncated towards zero. The paddle's aim guide draws the segment between them.
//
// The pairs are tried in this order: top and bottom edge (y = ymin, y = ymax), a side and the
// bottom edge (left before right), then the top edge and a side, then both sides. The first
// valid pair wins, so (x2, y2) is the crossing of larger y except for a line across both sides
// (left, then right). The points are written only when the result is true. A line with
// a = b = 0 is no line: false.
bool IntersectLineRect(int32_t a, int32_t b, int32_t c, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax,
                       int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
