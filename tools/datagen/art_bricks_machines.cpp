// Bricks with a mechanism: the slot reel with its six symbols, the window whose shutters open on a
// golden prize, and the sequence brick whose rim changes colour when it is hit out of turn.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/datagen/art_bricks_output.h"
#include "tools/datagen/art_bricks_paint.h"

namespace datagen::art::bricks {

namespace {

// --- slot: a reel window in a gold frame; each frame is one symbol, each its own shape and colour ---

const Metal kFrameGold{Hex(0xFFF0A0), Hex(0xE0A428), Hex(0x6A4006)};

using Symbol = std::function<void(Canvas&)>;

void Seven(Canvas& c) {
    PaintSymbol(
        c,
        [](Vec2 p) {
            return SdPolyline(p, {{9.3f, 3.6f}, {15.6f, 3.6f}, {11.6f, 11.2f}}, 1.15f);
        },
        Hex(0xF01828), 0.7f, Hex(0x400008));
}

void Bell(Canvas& c) {
    PaintSymbol(
        c,
        [](Vec2 p) {
            const float dome = SdPolygon(p, {{12.5f, 2.2f},
                                             {15.2f, 4.0f},
                                             {15.8f, 8.5f},
                                             {17.4f, 10.4f},
                                             {7.6f, 10.4f},
                                             {9.2f, 8.5f},
                                             {9.8f, 4.0f}});
            return Union(dome, SdCircle(p, {12.5f, 11.3f}, 1.2f));
        },
        Hex(0xFFC818), 0.7f, Hex(0x503000));
}

void Diamond(Canvas& c) {
    PaintSymbol(
        c,
        [](Vec2 p) {
            return SdPolygon(p, {{12.5f, 2.0f}, {16.6f, 7.0f}, {12.5f, 12.0f}, {8.4f, 7.0f}});
        },
        Hex(0x20D8F8), 0.7f, Hex(0x003040));
    PaintFlat(
        c,
        [](Vec2 p) {
            return SdPolygon(p, {{12.5f, 3.4f}, {14.0f, 6.0f}, {11.0f, 6.0f}});
        },
        Hex(0xE8FFFF), 0.8f);
}

void Star(Canvas& c) {
    PaintSymbol(
        c,
        [](Vec2 p) {
            return SdStar(p, {12.5f, 7.3f}, 5.3f, 2.3f, 5, 0.0f);
        },
        Hex(0x4A6CFF), 0.7f, Hex(0x08104A));
}

void Clover(Canvas& c) {
    PaintSymbol(
        c,
        [](Vec2 p) {
            float d = SdCapsule(p, {12.5f, 7.0f}, {13.6f, 11.8f}, 0.7f);
            for (const Vec2 leaf : {Vec2{12.5f, 4.2f}, Vec2{10.0f, 7.6f}, Vec2{15.0f, 7.6f}}) {
                d = Union(d, SdCircle(p, leaf, 2.1f));
            }
            return d;
        },
        Hex(0x2CC83C), 0.7f, Hex(0x06300A));
}

void Cherries(Canvas& c) {
    PaintFlat(
        c,
        [](Vec2 p) {
            return Union(SdPolyline(p, {{10.0f, 8.0f}, {12.0f, 4.0f}, {14.6f, 2.4f}}, 0.5f),
                         SdPolyline(p, {{15.4f, 8.6f}, {14.6f, 2.4f}}, 0.5f));
        },
        Hex(0x208A20));
    PaintSymbol(
        c,
        [](Vec2 p) {
            return Union(SdCircle(p, {9.8f, 9.6f}, 2.4f), SdCircle(p, {15.4f, 10.0f}, 2.4f));
        },
        Hex(0xB0107A), 0.7f, Hex(0x38001E));
}

Canvas SlotFrame(const Symbol& symbol) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, MetalFace(kFrameGold), 2.0f);
    // The reel: ivory, darker towards its top and bottom where it curves away.
    PaintSlab(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, kCentre, {8.6f, 5.8f}, 1.5f);
        },
        [](Vec2 p) {
            const float curve = std::fabs(p.y - 7.0f) / 6.0f;
            return Mix(Hex(0xFFFCF0), Hex(0x9A9488), curve * curve);
        },
        1.0f);
    symbol(canvas);
    return canvas;
}

// --- window: shutters that slide apart on a golden prize ---

Canvas WindowFrame(float open) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, MetalFace({Hex(0xD8E0EC), Hex(0x6A788C), Hex(0x1E2430)}), 2.0f);
    const float left = 3.5f, right = 21.5f, top = 2.5f, bottom = 11.5f;
    // The prize behind the shutters.
    PaintShape(
        canvas,
        [=](Vec2 p) {
            return SdRoundBox(p, kCentre, {(right - left) / 2.0f, (bottom - top) / 2.0f}, 0.8f);
        },
        [](Vec2 p, float) {
            const float r = Length(p - kCentre) / 9.0f;
            return Mix(Hex(0xFFFBD8), Hex(0xF49A10), Clamp01(r * 1.1f));
        });
    PaintSymbol(
        canvas, [](Vec2 p) { return SdStar(p, kCentre, 4.2f, 1.9f, 5, 0.0f); }, Hex(0xFFFFFF), 0.6f, Hex(0xC06000));
    // Each shutter covers half the opening when closed and folds away to the side.
    const float half = (right - left) / 2.0f;
    const float width = half * (1.0f - open);
    if (width > 0.05f) {
        const auto shutter = [&](float from, float to) {
            PaintShape(
                canvas,
                [=](Vec2 p) {
                    return SdRoundBox(p, {(from + to) / 2.0f, kCentre.y},
                                      {std::fabs(to - from) / 2.0f, (bottom - top) / 2.0f}, 0.3f);
                },
                [](Vec2 p, float) {
                    // Horizontal slats, each lit at its top.
                    const float slat = std::fmod(p.y - 2.5f + 9.0f, 3.0f);
                    return slat < 0.9f ? Hex(0x7890C8) : Mix(Hex(0x3A4C88), Hex(0x1C2850), (slat - 0.9f) / 2.1f);
                });
        };
        shutter(left, left + width);
        shutter(right - width, right);
    }
    // The prize shines out more the wider the window stands open.
    AddInnerGlow(canvas, kCentre, 7.0f, Hex(0xFFB030) * (0.35f * open));
    return canvas;
}

// --- sequence: a calm dark middle for the number the game prints on it, inside a lit rim ---

Canvas SequenceFrame(Rgb rim) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, GlossFace(rim), 2.0f);
    PaintSlab(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, kCentre, {9.3f, 4.6f}, 2.0f);
        },
        [](Vec2 p) { return Mix(Hex(0x1C2238), Hex(0x0C1020), p.y / float(kHeight)); }, 1.0f);
    // Small ticks on the rim's ends: a brick that counts.
    for (const float x : {1.9f, 23.1f}) {
        for (const float y : {4.5f, 7.0f, 9.5f}) {
            PaintFlat(
                canvas,
                [x, y](Vec2 p) {
                    return SdCircle(p, {x, y}, 0.55f);
                },
                Lighten(rim, 0.7f), 0.9f);
        }
    }
    return canvas;
}

}  // namespace

void AddMachineBricks(BrickOutput& out) {
    std::vector<Canvas> slots;
    for (const Symbol& symbol : std::vector<Symbol>{Seven, Bell, Diamond, Star, Clover, Cherries}) {
        slots.push_back(SlotFrame(symbol));
    }
    out.Series("b_slot", slots);

    std::vector<Canvas> windows;
    for (int k = 0; k < 6; ++k) windows.push_back(WindowFrame(float(k) / 5.0f));  // 0 closed .. 5 open
    out.Series("b_window", windows);

    out.Series("b_seq", {SequenceFrame(Hex(0x2A8CFF)), SequenceFrame(Hex(0xFFA018)), SequenceFrame(Hex(0xF0306A))});
}

}  // namespace datagen::art::bricks
