#pragma once

// The window's scale on the desktop: the picture is shown at a whole multiple of its size.
namespace sys {

// Room left for the window's title bar when the scale is chosen.
inline constexpr int kTitleBarAllowance = 48;

// The largest whole scale at which a picture of width by height, with a title bar above it, fits
// a usable area of usableWidth by usableHeight; at least 1. `asked` (0: none) is taken when it
// fits, else the largest that does.
int FitWindowScale(int asked, int width, int height, int usableWidth, int usableHeight);

}  // namespace sys
