/*
 * Sizes a picture for display: one function picks a whole-number window scale for the desktop, the
 * other centres the picture in an output and shrinks it by a fraction only when no whole scale
 * fits.
 */
#include "engine/system/window_scale.h"

#include <cmath>

namespace sys {

int FitWindowScale(int asked, int width, int height, int usableWidth, int usableHeight) {
    if (width <= 0 || height <= 0) return 1;
    const int byWidth = usableWidth / width;
    const int byHeight = (usableHeight - kTitleBarAllowance) / height;
    int fits = byWidth < byHeight ? byWidth : byHeight;
    // Even where the usable area is too small, the scale stays 1.
    if (fits < 1) fits = 1;
    // asked can only lower the result; zero or less means the largest fit.
    return asked > 0 && asked < fits ? asked : fits;
}

PictureFit FitPicture(int width, int height, int outputWidth, int outputHeight) {
    PictureFit fit;
    if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return fit;
    const int byWidth = outputWidth / width, byHeight = outputHeight / height;
    // 240x320 in 800x700 gives min(3, 2) = 2: 480x640 at left 160, top 30.
    fit.scale = byWidth < byHeight ? byWidth : byHeight;
    if (fit.scale >= 1) {
        fit.width = width * fit.scale;
        fit.height = height * fit.scale;
    } else {
        // As a renderer fits a logical size into its output: the whole width or the whole height,
        // the other side cut to the aspect.
        fit.scale = 0;
        fit.width = outputWidth;
        fit.height = outputHeight;
        const float wanted = static_cast<float>(width) / static_cast<float>(height);
        const float real = static_cast<float>(outputWidth) / static_cast<float>(outputHeight);
        // Without the tolerance, float rounding could floor a matching side one pixel short.
        if (std::fabs(wanted - real) >= 0.0001f) {
            // 240x320 in 200x300: 0.75 > 0.667, so the width stays 200 and the height becomes 266.
            if (wanted > real) {
                const float scale = static_cast<float>(outputWidth) / static_cast<float>(width);
                fit.height = static_cast<int>(std::floor(static_cast<float>(height) * scale));
            } else {
                const float scale = static_cast<float>(outputHeight) / static_cast<float>(height);
                fit.width = static_cast<int>(std::floor(static_cast<float>(width) * scale));
            }
        }
    }
    fit.left = (outputWidth - fit.width) / 2;
    fit.top = (outputHeight - fit.height) / 2;
    return fit;
}

}  // namespace sys
