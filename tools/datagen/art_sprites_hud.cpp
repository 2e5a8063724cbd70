// The HUD pieces that sit in the frame's sockets: the two tanks' liquid columns, the ready lamps,
// the gem tank's wells, the XP bar frame and its glow, and the danger eye.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_sprites.h"
#include "tools/datagen/art_sprites_layout.h"

namespace datagen::art {

namespace {

struct Liquid {
    Rgb dark, mid, light;
    uint32_t seed;
};

// A tank's fill: the game shows only its lowest rows, as many as the tank's level, so the picture
// is the full column of glowing liquid behind the tube's glass: round across (bright core, dark
// sides), stirred by slow streaks and bubbles, with a scale mark every tenth.
Canvas TankColumn(const Liquid& liquid) {
    using namespace layout;
    Canvas canvas(kTankWidth, kTankHeight);
    const ValueNoise noise(liquid.seed);
    ArtRandom random(liquid.seed);
    const float w = float(kTankWidth);
    for (int y = 0; y < kTankHeight; ++y) {
        for (int x = 0; x < kTankWidth; ++x) {
            const float u = (float(x) + 0.5f) / w * 2.0f - 1.0f;
            const float round = std::sqrt(std::max(0.0f, 1.0f - u * u));
            const float swirl = noise.Fractal(float(x) * 0.18f, float(y) * 0.05f, 3);
            const float core = Clamp01(round * (0.75f + 0.5f * swirl) - 0.15f);
            Rgb c = Mix(liquid.dark, liquid.mid, Clamp01(core * 1.5f));
            c = Mix(c, liquid.light, Clamp01(core * 1.6f - 0.8f));
            // The tube's reflection runs down its left side.
            const float glint = std::exp(-(u + 0.52f) * (u + 0.52f) * 60.0f);
            c = c + Rgb{1.0f, 1.0f, 1.0f} * (glint * 0.35f);
            canvas.Over(x, y, c, 1.0f);
        }
    }
    for (int i = 0; i < 26; ++i) {
        const Vec2 centre{random.Range(4.0f, 12.0f), random.Range(3.0f, float(kTankHeight) - 3.0f)};
        const float r = random.Range(0.6f, 1.5f);
        PaintShapeIn(
            canvas, int(centre.x) - 3, int(centre.y) - 3, int(centre.x) + 4, int(centre.y) + 4,
            [=](Vec2 p) { return std::fabs(SdCircle(p, centre, r)) - 0.35f; },
            [=](Vec2, float) { return liquid.light; }, 0.55f);
    }
    // Scale marks on the right: long at the half, short at every tenth.
    for (int step = 1; step < 10; ++step) {
        const int y = kTankHeight - step * kTankHeight / 10;
        const int length = step == 5 ? 6 : 3;
        for (int x = kTankWidth - 2 - length; x < kTankWidth - 2; ++x) canvas.Darken(x, y, 0.45f);
    }
    return canvas;
}

// A ready lamp in its silver bezel: lit green, or dark glass.
Canvas Lamp(bool on) {
    Canvas canvas(layout::kLampSize, layout::kLampSize);
    const Vec2 centre{5.0f, 5.0f};
    Bevel bezel;
    bezel.width = 1.2f;
    bezel.light = 0.6f;
    bezel.shadow = 0.6f;
    bezel.rim = 0.5f;
    PaintBevelled(
        canvas, [=](Vec2 p) { return SdCircle(p, centre, 4.9f); }, [](Vec2) { return Hex(0x8C96A8); }, bezel, 0, 0, 10,
        10);
    const Rgb lens = on ? Hex(0x40FF60) : Hex(0x1A3424);
    PaintShape(
        canvas, [=](Vec2 p) { return SdCircle(p, centre, 3.4f); },
        [=](Vec2 p, float) {
            const Vec2 q = (p - centre) * (1.0f / 3.4f);
            const float glow = on ? Clamp01(1.0f - Length(q) * 0.6f) : 0.0f;
            const float spot = std::exp(-((q.x + 0.4f) * (q.x + 0.4f) + (q.y + 0.45f) * (q.y + 0.45f)) * 6.0f);
            Rgb c = Mix(lens * 0.6f, lens, Clamp01(0.5f - q.y * 0.5f)) + Hex(0xC8FFC8) * (glow * 0.5f);
            return c + Rgb{1.0f, 1.0f, 1.0f} * (spot * (on ? 0.7f : 0.35f));
        });
    return canvas;
}

// The gem tank: three wells between steel ribs. The HUD adds each gun's colour into its well, so
// the wells are exactly black.
Canvas GemTank() {
    using namespace layout;
    Canvas canvas(kGemTankWidth, kGemTankHeight);
    for (int y = 0; y < kGemTankHeight; ++y) {
        for (int x = 0; x < kGemTankWidth; ++x) {
            const int column = x % 11;
            const bool well = y >= 1 && column >= 1 && column <= 7 && x < 30;
            if (well) {
                canvas.Over(x, y, Rgb{}, 1.0f);
                continue;
            }
            // Ribs: lit on their left, shaded on their right; the top bar catches the light.
            Rgb c = Hex(0x4A5468);
            if (y == 0) c = Hex(0xA8B4C8);
            else if (column == 8 || x == 0) c = Hex(0x8A96AC);
            else if (column == 0 || x == 30) c = Hex(0x262C3A);
            else if (column == 10) c = Hex(0x363E50);
            canvas.Over(x, y, c, 1.0f);
        }
    }
    return canvas;
}

// The frame of an XP bar: a one-pixel steel edge round a dark glass that the HUD fills.
Canvas XpBarFrame() {
    using namespace layout;
    Canvas canvas(kXpBarWidth, kXpBarHeight);
    for (int y = 0; y < kXpBarHeight; ++y) {
        for (int x = 0; x < kXpBarWidth; ++x) {
            Rgb c = Mix(Hex(0x0A1020), Hex(0x04060C), float(y) / float(kXpBarHeight));
            if (x % 6 == 0) c = c + Hex(0x060810);
            if (y == 0 || x == 0) c = Hex(0xB0BCD0);
            if (y == kXpBarHeight - 1 || x == kXpBarWidth - 1) c = Hex(0x3A4258);
            canvas.Over(x, y, c, 1.0f);
        }
    }
    return canvas;
}

// The glow of a full XP bar while the XP rank lasts: light round the bar's rectangle.
Canvas XpBarGlow() {
    Canvas canvas(76, 24);
    const Vec2 centre{7.0f + 31.0f, 6.0f + 6.0f}, half{31.0f, 6.0f};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = SdRoundBox(p, centre, half, 2.0f);
            float k = d > 0.0f ? std::exp(-d * d / 12.0f) * 0.8f : 0.12f;
            const float edge = std::min({p.x, 76.0f - p.x, p.y, 24.0f - p.y});
            k *= Clamp01((edge - 0.5f) / 2.0f);
            canvas.AddLight(x, y, Hex(0xFFE08A) * k);
        }
    }
    return canvas;
}

// The danger eye, one frame per fifth of the screen's height the ball is in: calm and green
// looking up while the ball is high, wide open and red looking down as it nears the bottom.
Canvas Eye(int frame) {
    Canvas canvas(layout::kEyeSize, layout::kEyeSize);
    const float t = float(frame) / 4.0f;
    const Vec2 centre{11.0f, 11.0f};
    const float halfWidth = 10.2f, halfHeight = 4.6f + 3.2f * t;
    const float radius = (halfHeight * halfHeight + halfWidth * halfWidth) / (2.0f * halfHeight);
    const float offset = radius - halfHeight;
    const auto almond = [=](Vec2 p) {
        return std::max(SdCircle(p, {centre.x, centre.y + offset}, radius),
                        SdCircle(p, {centre.x, centre.y - offset}, radius));
    };
    static const uint32_t kIris[5] = {0x40E070, 0xA8E040, 0xFFC030, 0xFF7020, 0xFF2420};
    const Rgb iris = Hex(kIris[frame]);
    const Vec2 look{centre.x, centre.y - 3.0f + 6.0f * t};
    // The lids: a dark outline round the white.
    PaintShape(
        canvas, [=](Vec2 p) { return almond(p) - 1.2f; }, [](Vec2, float) { return Hex(0x2A2030); });
    PaintShape(canvas, almond, [=](Vec2 p, float d) {
        const float shade = Clamp01((p.y - (centre.y - halfHeight)) / (2.0f * halfHeight));
        Rgb c = Mix(Hex(0xF4F0EC), Hex(0xA8A0B0), shade * 0.6f);
        // The white reddens as the danger grows.
        c = Mix(c, Hex(0xF09898), 0.3f * t * t);
        const float r = Length(p - look);
        const Rgb ringed = Mix(iris, iris * 0.45f, Clamp01((r - 2.0f) / 2.6f));
        c = Mix(c, ringed, CoverageAt(r - 4.6f));
        c = Mix(c, Hex(0x100C14), CoverageAt(r - (1.5f + 0.5f * t)));
        // The lids' shadow on the white.
        c = c * (1.0f - 0.35f * Clamp01(1.0f + d / 1.5f));
        // A catchlight at the top left of the iris.
        const float spot = std::exp(-Dot(p - (look + Vec2{-1.4f, -1.5f}), p - (look + Vec2{-1.4f, -1.5f})) * 1.2f);
        return c + Rgb{1.0f, 1.0f, 1.0f} * (spot * 0.8f);
    });
    return canvas;
}

}  // namespace

void AddHudArt(SpriteOutput& out) {
    out.Add("gui\\tankRed.bmp", TankColumn({Hex(0x3A0408), Hex(0xD82418), Hex(0xFFB070), 611}), SpriteDraw::Opaque,
            "gui-hud");
    out.Add("gui\\tankBlue.bmp", TankColumn({Hex(0x04103A), Hex(0x1C64E8), Hex(0x90E0FF), 612}), SpriteDraw::Opaque,
            "gui-hud");
    out.Add("gui\\led on.bmp", Lamp(true), SpriteDraw::BlackKeyed, "gui-hud");
    out.Add("gui\\led off.bmp", Lamp(false), SpriteDraw::BlackKeyed, "gui-hud");
    out.Add("gui\\gem tank.bmp", GemTank(), SpriteDraw::Opaque, "gui-hud");
    out.Add("gui\\xpoff.bmp", XpBarFrame(), SpriteDraw::Opaque, "gui-hud");
    out.Add("gui\\xp bar glow.bmp", XpBarGlow(), SpriteDraw::Added, "gui-hud");
    for (int frame = 0; frame < 5; ++frame) {
        out.Add("gui\\eye0" + std::to_string(frame) + ".bmp", Eye(frame), SpriteDraw::BlackKeyed, "gui-hud");
    }
}

}  // namespace datagen::art
