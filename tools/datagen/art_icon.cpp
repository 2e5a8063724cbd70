// The window icon: a dark rounded tile with a row of bricks, the glimmer ball and a paddle. It is
// not game data but a file beside the game ("icon.bmp"): a 32-bit BMP whose fourth byte is alpha,
// which SDL's BMP loader reads as the icon's transparency.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_space.h"

namespace datagen::art {

namespace {

constexpr int kIconSize = 64;

Canvas IconPicture() {
    const float s = float(kIconSize);
    Canvas tile(kIconSize, kIconSize);
    // The tile: a deep gradient with a little gas and a few stars.
    SpaceStyle style;
    style.top = Hex(0x0A1030);
    style.middle = Hex(0x0C0C34);
    style.bottom = Hex(0x140A30);
    GasLayer gas;
    gas.gas = {901, 1.0f / 40.0f, Hex(0x5A30D0), 1.0f, 0.4f, 10.0f};
    gas.weight = [](float, float) { return 1.0f; };
    style.gas = {gas};
    style.stars = {902, 30, 0.8f, 0.0f};
    style.vignette = 0.2f;
    PaintSpace(tile, style);
    const float b = s / 64.0f;
    const uint32_t colours[] = {0x7B3CFF, 0x0FB5A0, 0xFF9A1A};
    for (int i = 0; i < 3; ++i) {
        PaintBrick(tile, {(13.0f + 19.0f * float(i)) * b, 14.0f * b}, Vec2{8.0f, 4.5f} * b, Hex(colours[i]), 2.0f * b);
    }
    PaintBall(tile, {34.0f * b, 35.0f * b}, 8.0f * b, Hex(0x9FE8FF), 1.0f);
    PaintBrick(tile, {30.0f * b, 53.0f * b}, Vec2{13.0f, 3.2f} * b, Hex(0xB8C8E0), 1.6f * b);

    // Cut to a rounded square with a thin light rim.
    Canvas icon(kIconSize, kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const float d = SdRoundBox({float(x) + 0.5f, float(y) + 0.5f}, {s * 0.5f, s * 0.5f},
                                       {s * 0.5f - 0.5f, s * 0.5f - 0.5f}, 12.0f * b);
            const float k = CoverageAt(d);
            if (k <= 0.0f) continue;
            Rgb c = tile.Colour(x, y);
            if (d > -1.5f) c = Mix(c, Hex(0x8CB4FF), 0.55f * (1.0f - Clamp01(-d - 0.5f)));
            icon.Over(x, y, c, k);
        }
    }
    return icon;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
uint8_t Byte(float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); }

// 32 bits per pixel, bottom-up, blue-green-red-alpha, straight (not premultiplied) colour.
std::vector<uint8_t> EncodeBmp32(const Canvas& canvas) {
    const uint32_t w = uint32_t(canvas.Width()), h = uint32_t(canvas.Height());
    const uint32_t dataSize = w * h * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, w);
    Put32(out, h);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // BI_RGB
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = int(h) - 1; y >= 0; --y) {
        for (int x = 0; x < int(w); ++x) {
            const float a = canvas.Coverage(x, y);
            const Rgb c = a > 0.0f ? canvas.Colour(x, y) * (1.0f / a) : Rgb{};
            out.push_back(Byte(c.b));
            out.push_back(Byte(c.g));
            out.push_back(Byte(c.r));
            out.push_back(Byte(a));
        }
    }
    return out;
}

}  // namespace

void AddIcon(Package& package) { package.AddLooseFile("icon.bmp", EncodeBmp32(IconPicture())); }

}  // namespace datagen::art
