#pragma once

// The window's scale on the desktop: the picture is shown at a whole multiple of its size.
namespace sys {

// Room left for the window's title bar when the scale is chosen.
inline constexpr int kTitleBarAllowance = 48;

// The largest whole scale at which a picture of width by height, with a title bar above it, fits
// a usable area of usableWidth by usableHeight; at least 1. `asked` (0: none) is taken when it
// fits, else the largest that does.
int FitWindowScale(int asked, int width, int height, int usableWidth, int usableHeight);

// Where a picture of width by height lies in an output of outputWidth by outputHeight pixels (a full
// screen, or a window the player resized): at the largest whole scale that fits, centred, with black
// bars around it, so that every picture pixel stays a square of equal size (at a factor such as
// 2.5 nearest pixels would come out 3, 2, 3, 2 wide and thin text would look uneven). Only an output
// smaller than the picture shrinks it, to the largest size that fits with its aspect kept.
struct PictureFit {
    int left = 0, top = 0, width = 0, height = 0;
    int scale = 0;  // the whole scale; 0 when the picture is shrunk
};
PictureFit FitPicture(int width, int height, int outputWidth, int outputHeight);

}  // namespace sys
