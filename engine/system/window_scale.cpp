#include "engine/system/window_scale.h"

namespace sys {

int FitWindowScale(int asked, int width, int height, int usableWidth, int usableHeight) {
    if (width <= 0 || height <= 0) return 1;
    const int byWidth = usableWidth / width;
    const int byHeight = (usableHeight - kTitleBarAllowance) / height;
    int fits = byWidth < byHeight ? byWidth : byHeight;
    if (fits < 1) fits = 1;
    return asked > 0 && asked < fits ? asked : fits;
}

}  // namespace sys
