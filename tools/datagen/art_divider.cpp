// The divider of the GAMES and information screens: a strip of polished metal. The screens scroll
// it with wrap-around, so everything on it repeats a whole number of times across its width.
#include <cmath>

#include "tools/datagen/art_front_end.h"

namespace datagen::art {

void AddDivider(Package& package) {
    constexpr int kWidth = 640, kHeight = 6, kGlintSpacing = 80, kRivetSpacing = 40;
    // Rows from the top: dark edge, highlight, upper metal, lower metal, shade, dark edge.
    const Rgb rows[kHeight] = {Hex(0x0A0E1E), Hex(0xD4E2F6), Hex(0x8EA6CC),
                               Hex(0x56709C), Hex(0x2C3A5C), Hex(0x080A16)};
    Canvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = rows[y];
            // Light sliding along the metal: soft glints, each with a cool core.
            const float phase = float(x % kGlintSpacing) - float(kGlintSpacing) * 0.5f;
            const float glint = std::exp(-phase * phase / 60.0f);
            if (y >= 1 && y <= 3) c = c + (Rgb{0.55f, 0.85f, 1.0f} - c * 0.3f) * (glint * (y == 1 ? 0.7f : 0.45f));
            // Rivets between the glints: a dark dot with a lit top.
            const int rx = (x + kRivetSpacing / 2) % kRivetSpacing;
            if (rx == 0 && (y == 2 || y == 3)) c = y == 2 ? Hex(0xE8F0FF) : Hex(0x1C2440);
            canvas.Over(x, y, c, 1.0f);
        }
    }
    AddOpaqueBmp(package, "gui\\div_metal_short.bmp", canvas, "gui", false);
}

}  // namespace datagen::art
