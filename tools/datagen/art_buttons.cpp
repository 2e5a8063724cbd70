// The picture buttons: the three button-panel faces (magenta is their transparent colour) and the
// level editor's bar of six icon buttons.
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"

namespace datagen::art {

namespace {

// A light silver-blue capsule: the panel draws its label in black over it.
Canvas PanelButton(int width, int height, float radius) {
    Canvas canvas(width, height);
    const Vec2 centre{float(width) * 0.5f, float(height) * 0.5f};
    const Vec2 half{float(width) * 0.5f, float(height) * 0.5f};
    const Distance sd = [=](Vec2 p) { return SdRoundBox(p, centre, half, radius); };
    const float h = float(height);
    const auto face = [=](Vec2 p) {
        const float t = p.y / h;
        // Glossy upper half with a bright band, satin lower half.
        Rgb c = t < 0.5f ? Mix(Hex(0xFAFCFF), Hex(0xD6E4F6), t * 2.0f)
                         : Mix(Hex(0xC2D4EC), Hex(0xDCE8F8), (t - 0.5f) * 2.0f);
        return c;
    };
    Bevel bevel;
    bevel.width = std::max(1.5f, h * 0.12f);
    bevel.light = 0.6f;
    bevel.shadow = 0.35f;
    bevel.rim = 0.0f;
    PaintBevelled(canvas, sd, face, bevel, 0, 0, width, height);
    // A crisp dark rim keeps the face apart from any background without a magenta fringe.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = sd({float(x) + 0.5f, float(y) + 0.5f});
            if (d > -0.5f || d < -1.6f) continue;
            const float k = 1.0f - Clamp01(-d - 0.6f);
            canvas.Over(x, y, Hex(0x1A2A4C), k);
        }
    }
    return canvas;
}

// --- the editor's icons, drawn as light strokes on dark metal ---

using Icon = std::function<float(Vec2)>;  // distance to the icon's ink, in a 20 x 18 cell

float Stroke(Vec2 p, Vec2 a, Vec2 b, float width) { return SdSegment(p, a, b) - width * 0.5f; }

float Arrow(Vec2 p, Vec2 from, Vec2 to, float width, float head) {
    const Vec2 d = to - from;
    const float len = Length(d);
    const Vec2 u = d * (1.0f / len), n{-u.y, u.x};
    const Vec2 base = to - u * head;
    const std::vector<Vec2> tip{to, base + n * (head * 0.8f), base - n * (head * 0.8f)};
    return std::min(Stroke(p, from, base + u * 0.5f, width), SdPolygon(p, tip));
}

// Load: an arrow rising out of a tray.
float LoadIcon(Vec2 p) {
    const float tray = std::min(
        {Stroke(p, {5, 11}, {5, 14}, 1.6f), Stroke(p, {5, 14}, {15, 14}, 1.6f), Stroke(p, {15, 14}, {15, 11}, 1.6f)});
    return std::min(tray, Arrow(p, {10, 12}, {10, 3}, 1.8f, 3.5f));
}
// Save: an arrow falling into a tray.
float SaveIcon(Vec2 p) {
    const float tray = std::min(
        {Stroke(p, {5, 11}, {5, 14}, 1.6f), Stroke(p, {5, 14}, {15, 14}, 1.6f), Stroke(p, {15, 14}, {15, 11}, 1.6f)});
    return std::min(tray, Arrow(p, {10, 3}, {10, 12}, 1.8f, 3.5f));
}
// Mirror bottom to top: the axis across, the lower half's bricks copied upwards.
float MirrorUpIcon(Vec2 p) {
    const float axis = std::min(
        {Stroke(p, {3, 9}, {5, 9}, 1.2f), Stroke(p, {8, 9}, {12, 9}, 1.2f), Stroke(p, {15, 9}, {17, 9}, 1.2f)});
    const float brick = SdRoundBox(p, {10, 13.5f}, {4.5f, 1.8f}, 0.6f);
    return std::min({axis, brick, Arrow(p, {10, 7.5f}, {10, 2}, 1.6f, 3.0f)});
}
// Mirror left to right: the axis down the middle, the left half's bricks copied rightwards.
float MirrorRightIcon(Vec2 p) {
    const float axis = std::min(
        {Stroke(p, {10, 2}, {10, 4}, 1.2f), Stroke(p, {10, 7}, {10, 11}, 1.2f), Stroke(p, {10, 14}, {10, 16}, 1.2f)});
    const float brick = SdRoundBox(p, {5.5f, 9}, {2.2f, 3.6f}, 0.6f);
    return std::min({axis, brick, Arrow(p, {11.5f, 9}, {17, 9}, 1.6f, 3.0f)});
}
// Grid on/off: a three by three grid.
float GridIcon(Vec2 p) {
    float d = 1e9f;
    for (float x : {4.5f, 8.17f, 11.83f, 15.5f}) d = std::min(d, Stroke(p, {x, 3.5f}, {x, 14.5f}, 1.1f));
    for (float y : {3.5f, 7.17f, 10.83f, 14.5f}) d = std::min(d, Stroke(p, {4.5f, y}, {15.5f, y}, 1.1f));
    return d;
}
// Leave: a cross.
float LeaveIcon(Vec2 p) {
    return std::min(Stroke(p, {5.5f, 4.5f}, {14.5f, 13.5f}, 2.2f), Stroke(p, {14.5f, 4.5f}, {5.5f, 13.5f}, 2.2f));
}

Canvas BuildButtons() {
    constexpr int kCell = 20, kHeight = 18;
    const Icon icons[] = {LoadIcon, SaveIcon, MirrorUpIcon, MirrorRightIcon, GridIcon, LeaveIcon};
    const Rgb inks[] = {Hex(0xBEE8FF), Hex(0xBEE8FF), Hex(0xD8CCFF), Hex(0xD8CCFF), Hex(0xC8FFE0), Hex(0xFFC8C0)};
    Canvas canvas(kCell * 6, kHeight);
    canvas.Fill(Hex(0x000008));
    for (int i = 0; i < 6; ++i) {
        const float ox = float(i * kCell);
        const Distance body = [=](Vec2 p) { return SdRoundBox(p, {ox + 10.0f, 9.0f}, {9.5f, 8.5f}, 2.5f); };
        const auto metal = [](Vec2 p) { return Mix(Hex(0x3A4A6C), Hex(0x1A2440), p.y / 18.0f); };
        Bevel bevel;
        bevel.width = 2.0f;
        bevel.light = 0.45f;
        bevel.shadow = 0.6f;
        PaintBevelled(canvas, body, metal, bevel, i * kCell, 0, (i + 1) * kCell, kHeight);
        const Icon icon = icons[i];
        const Rgb ink = inks[i];
        // The icon with a soft dark halo, so it reads on the metal at any size.
        PaintShapeIn(
            canvas, i * kCell, 0, (i + 1) * kCell, kHeight,
            [&](Vec2 p) {
                return icon({p.x - ox, p.y}) - 1.0f;
            },
            [](Vec2, float) { return Hex(0x0A0E1C); }, 0.6f);
        PaintShapeIn(
            canvas, i * kCell, 0, (i + 1) * kCell, kHeight,
            [&](Vec2 p) {
                return icon({p.x - ox, p.y});
            },
            [&](Vec2 p, float) { return Mix(ink, ink * 0.75f, p.y / 18.0f); });
    }
    return canvas;
}

}  // namespace

void AddButtons(Package& package) {
    AddColourKeyedBmp(package, "gui\\button small.bmp", PanelButton(24, 18, 5.0f), kColourKey, "gui");
    AddColourKeyedBmp(package, "gui\\button med.bmp", PanelButton(46, 18, 5.0f), kColourKey, "gui");
    AddColourKeyedBmp(package, "gui\\button large.bmp", PanelButton(150, 36, 9.0f), kColourKey, "gui");
    AddOpaqueBmp(package, "gui\\build buttons.bmp", BuildButtons(), "gui", false);
}

}  // namespace datagen::art
