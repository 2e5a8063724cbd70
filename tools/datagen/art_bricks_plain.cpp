// The plain bricks in three shades of seven colours, and the nine indestructible metals.
#include <cmath>
#include <string>

#include "tools/datagen/art_bricks_output.h"
#include "tools/datagen/art_bricks_paint.h"

namespace datagen::art::bricks {

namespace {

struct Colour {
    // Goes between "b_" and the shade letter in the file name: "blue" yields b_blued.bmp,
    // b_blue.bmp and b_bluel.bmp.
    const char* name;
    uint32_t hex;
};

const Colour kColours[] = {
    {"blue", 0x2A62F0},   {"green", 0x28C040},   {"red", 0xE42630},  {"orange", 0xFF861A},
    {"yellow", 0xF5CC18}, {"magenta", 0xDC36D6}, {"cyan", 0x1CC8E0},
};

Canvas PlainBrick(Rgb colour) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, GlossFace(colour));
    return canvas;
}

// Metals never break: a thicker bevel, an engraved inner frame and screwed-down corners.
Canvas MetalBrick(const Metal& metal, const Face& face) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, face, 3.0f);
    PaintShape(
        canvas, [](Vec2 p) { return std::fabs(SdSlab(p, 3.2f, 1.5f)) - 0.45f; },
        [&](Vec2 p, float) { return face(p) * 0.55f; }, 0.8f);
    PaintRivets(canvas, Mix(metal.mid, metal.light, 0.4f));
    return canvas;
}

Canvas PolishedMetal(const Metal& metal) { return MetalBrick(metal, MetalFace(metal)); }

// A barrel lies across the brick: shaded round its length, with two darker hoops.
Canvas Barrel(const Metal& metal) {
    const Face face = [metal](Vec2 p) {
        const float t = Clamp01((p.y - 0.5f) / float(kHeight - 1));
        // The brightest row lies at t = 0.35, a little above the middle. From there the value
        // drops by 1.6 per unit: to 0.44 at t = 0, and to -0.04 at t = 1, which Clamp01 turns into
        // plain metal.dark.
        const float round = 1.0f - std::fabs(t - 0.35f) * 1.6f;
        Rgb c = Mix(metal.dark, Lighten(metal.light, 0.2f), Clamp01(round));
        // Hoops two pixels wide, centred 5.5 pixels either side of the brick's middle at 12.5.
        if (std::fabs(p.x - 7.0f) < 1.0f || std::fabs(p.x - 18.0f) < 1.0f) c = c * 0.55f;
        return c;
    };
    return MetalBrick(metal, face);
}

// Tread plate: the metal's reflection crossed by small raised diagonal ribs.
Canvas TreadPlate(const Metal& metal) {
    const Face base = MetalFace(metal);
    const Face face = [base](Vec2 p) {
        const int cellX = int(std::floor(p.x / 4.0f)), cellY = int(std::floor(p.y / 4.0f));
        const float u = p.x - float(cellX) * 4.0f - 2.0f, v = p.y - float(cellY) * 4.0f - 2.0f;
        // Neighbouring cells lean opposite ways, as the parity of cellX + cellY picks the diagonal
        // the rib follows. The point (1.5, 1.5) lies in cell (0, 0) with u = v = -0.5, so along is
        // -1 and across is 0, which is on the rib.
        const bool slash = ((cellX + cellY) & 1) == 0;
        const float along = slash ? (u + v) : (u - v);
        const float across = slash ? (u - v) : (u + v);
        Rgb c = base(p);
        // along and across are not divided by the root of two, so these limits mean a rib about
        // 1.3 pixels wide and 3.4 long.
        if (std::fabs(across) < 0.9f && std::fabs(along) < 2.4f) c = Lighten(c, across < 0.0f ? 0.45f : 0.0f) * 0.85f;
        return c;
    };
    return MetalBrick(metal, face);
}

}  // namespace

void AddPlainBricks(BrickOutput& out) {
    for (const Colour& colour : kColours) {
        const Rgb c = Hex(colour.hex);
        const std::string name = colour.name;
        // Dark: the same hue deeper and a little desaturated; light: pastel.
        out.Still("b_" + name + "d.bmp", PlainBrick(Mix(c * 0.5f, Grey(0.2f), 0.15f)));
        out.Still("b_" + name + ".bmp", PlainBrick(c));
        out.Still("b_" + name + "l.bmp", PlainBrick(Lighten(c, 0.5f)));
    }

    out.Still("b_mgold.bmp", PolishedMetal(Gold()));
    // Each braced metal lists its colours from brightest to darkest.
    out.Still("b_mbarrelblue.bmp", Barrel({Hex(0xCFE4FF), Hex(0x3470C8), Hex(0x0C2048)}));
    out.Still("b_mchrome.bmp", PolishedMetal({Hex(0xFFFFFF), Hex(0xA4B0C0), Hex(0x283040)}));
    out.Still("b_mchrome2.bmp", TreadPlate({Hex(0xF4F8FF), Hex(0x98A4B4), Hex(0x303844)}));
    out.Still("b_mcopper.bmp", PolishedMetal({Hex(0xFFCCA0), Hex(0xCC7038), Hex(0x52200C)}));
    out.Still("b_mlightgold.bmp", PolishedMetal({Hex(0xFFFBE0), Hex(0xF2D680), Hex(0x9A7420)}));
    out.Still("b_mred.bmp", PolishedMetal({Hex(0xFFC4C4), Hex(0xC41E2C), Hex(0x44060E)}));
    out.Still("b_msilver.bmp", PolishedMetal(Silver()));
    out.Still("b_mskyblue.bmp", PolishedMetal({Hex(0xE8FAFF), Hex(0x78C4EE), Hex(0x1C4C6C)}));
}

}  // namespace datagen::art::bricks
