// The stamps of the lightning bolts: round glows on black, added along a jagged line every few
// pixels (every pixel for the title's arcs), so neighbouring stamps overlap into one beam with a
// white-hot core and a coloured fringe. Their strength is chosen for that overlap: each stamp
// alone is dim, and the light falls to nothing at the picture's edge so no square ever shows.
#include <cmath>

#include "tools/datagen/art_sprites.h"

namespace datagen::art {

namespace {

Canvas BoltStamp(int size, Rgb colour, float strength) {
    Canvas canvas(size, size);
    const float c = float(size) * 0.5f;
    const float sigma2 = c * c * 0.3f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float r2 = dx * dx + dy * dy;
            const float halo = std::exp(-r2 / sigma2);
            const float core = std::exp(-r2 / (sigma2 * 0.3f));
            const float window = Clamp01((c - std::sqrt(r2)) / 1.0f);
            const Rgb light = (colour * halo + Rgb{1.0f, 1.0f, 1.0f} * (core * 0.6f)) * (strength * window);
            canvas.AddLight(x, y, light);
        }
    }
    return canvas;
}

}  // namespace

void AddBoltArt(SpriteOutput& out) {
    const Rgb red = Hex(0xFF3C28), blue = Hex(0x3C78FF), green = Hex(0x40FF60), cyan = Hex(0x30E8FF);
    out.Add("gui\\bolt red.bmp", BoltStamp(8, red, 0.55f), SpriteDraw::Added, "gui-bolts");
    out.Add("gui\\bolt blue.bmp", BoltStamp(8, blue, 0.55f), SpriteDraw::Added, "gui-bolts");
    out.Add("gui\\bolt red small.bmp", BoltStamp(5, red, 0.45f), SpriteDraw::Added, "gui-bolts");
    out.Add("gui\\bolt blue small.bmp", BoltStamp(5, blue, 0.45f), SpriteDraw::Added, "gui-bolts");
    // Green serves both the tractor beam (stamped every 2.5 pixels) and the title's arcs (every
    // pixel); cyan only the arcs.
    out.Add("gui\\bolt green small.bmp", BoltStamp(5, green, 0.42f), SpriteDraw::Added, "gui-bolts");
    out.Add("gui\\bolt cyan small.bmp", BoltStamp(5, cyan, 0.3f), SpriteDraw::Added, "gui-bolts");
}

}  // namespace datagen::art
