// Keys, doors and switches: the bricks that change each other. A frame that is solid is a whole,
// lit slab; a frame the ball passes through is only a frame, open where it is empty (those pixels
// are black, the game's transparent colour), so a player sees at once which ones will stop the ball.
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/art_bricks_output.h"
#include "tools/datagen/art_bricks_paint.h"

namespace datagen::art::bricks {

namespace {

Vec2 Mirrored(Vec2 p, bool mirror) { return mirror ? Vec2{float(kWidth) - p.x, p.y} : p; }

// --- keys: a key on a dark plate; each hit turns it round and lights the plate's rim ---

Canvas KeyFrame(const Metal& metal, bool turned) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(
        canvas, [](Vec2 p) { return Mix(Hex(0x3A4458), Hex(0x141822), p.y / float(kHeight)); }, 2.0f);
    if (turned) {
        PaintFlat(
            canvas, [](Vec2 p) { return std::fabs(SdSlab(p, 1.2f, 2.0f)) - 0.6f; }, metal.mid, 0.9f);
        AddInnerGlow(canvas, kCentre, 8.0f, metal.mid * 0.25f);
    }
    const Distance key = [turned](Vec2 q) {
        const Vec2 p = Mirrored(q, turned);
        const float bow = std::fabs(SdCircle(p, {7.0f, 7.0f}, 2.6f)) - 1.05f;
        const float shaft = SdCapsule(p, {9.6f, 7.0f}, {20.0f, 7.0f}, 0.95f);
        const float teeth =
            Union(SdCapsule(p, {16.4f, 7.0f}, {16.4f, 10.2f}, 0.8f), SdCapsule(p, {19.2f, 7.0f}, {19.2f, 9.6f}, 0.8f));
        return Union(bow, Union(shaft, teeth));
    };
    PaintSymbol(canvas, key, metal.mid, 0.8f, metal.dark * 0.3f);
    PaintFlat(
        canvas,
        [turned](Vec2 q) {
            const Vec2 p = Mirrored(q, turned);
            return SdCapsule(p, {10.5f, 6.5f}, {19.0f, 6.5f}, 0.35f);
        },
        Lighten(metal.light, 0.3f), 0.8f);
    return canvas;
}

// --- doors: closed is a planked slab with a keyhole; open is the doorway with its leaf swung in ---

Canvas DoorClosed(Rgb colour) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, GlossFace(colour * 0.9f), 2.2f);
    for (const float x : {7.5f, 17.5f}) {
        PaintFlat(
            canvas,
            [x](Vec2 p) {
                return std::max(SdCapsule(p, {x, 2.0f}, {x, 12.0f}, 0.45f), SdSlab(p, 1.5f));
            },
            colour * 0.35f, 0.9f);
    }
    const Distance keyhole = [](Vec2 p) {
        return Union(SdCircle(p, {12.5f, 5.6f}, 1.7f), SdTriangle(p, {12.5f, 5.0f}, {10.9f, 10.6f}, {14.1f, 10.6f}));
    };
    PaintSymbol(canvas, keyhole, Hex(0x14141C), 0.9f, Lighten(colour, 0.6f));
    return canvas;
}

Canvas DoorOpen(Rgb colour) {
    Canvas canvas(kWidth, kHeight);
    // Top and sides only: the doorway is open to the bottom, as a door frame is.
    const Distance frame = [](Vec2 p) { return Subtract(SdSlab(p), SdRoundBox(p, {12.5f, 9.0f}, {9.3f, 7.6f}, 0.8f)); };
    PaintSlab(canvas, frame, GlossFace(colour * 0.8f), 1.2f);
    const std::vector<Vec2> leaf = {{3.0f, 1.6f}, {6.6f, 3.4f}, {6.6f, 12.0f}, {3.0f, 14.0f}};
    PaintSlab(
        canvas, [&leaf](Vec2 p) { return SdPolygon(p, leaf); },
        [colour](Vec2 p) { return Mix(colour * 0.62f, colour * 0.3f, p.y / float(kHeight)); }, 1.0f);
    return canvas;
}

// --- switches: on is a lit panel with a power sign; off is a dashed outline round a dark button ---

float SdPowerSign(Vec2 p, float scale) {
    const Vec2 q = (p - kCentre) * (1.0f / scale);
    float ring = std::fabs(SdCircle(q, {0.0f, 0.4f}, 3.5f)) - 0.85f;
    ring = Subtract(ring, SdTriangle(q, {0.0f, 0.8f}, {-3.2f, -4.5f}, {3.2f, -4.5f}));
    const float bar = SdCapsule(q, {0.0f, -4.2f}, {0.0f, 0.2f}, 0.85f);
    return Union(ring, bar) * scale;
}

Canvas SwitchOn(Rgb colour) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, GlossFace(colour), 2.2f);
    AddInnerGlow(canvas, kCentre, 5.0f, Lighten(colour, 0.5f) * 0.5f);
    PaintSymbol(
        canvas, [](Vec2 p) { return SdPowerSign(p, 1.0f); }, Hex(0xFFFFFF), 0.8f, colour * 0.3f);
    return canvas;
}

Canvas SwitchOff(Rgb colour) {
    Canvas canvas(kWidth, kHeight);
    const Distance dashes = [](Vec2 p) {
        const float outline = std::fabs(SdSlab(p, 0.9f, 2.5f)) - 0.8f;
        const bool side = std::fabs(p.x - kCentre.x) > 10.6f;
        const float along = side ? p.y - 0.5f : p.x + 0.5f;
        const float gap = std::fabs(std::fmod(along + 100.0f, 5.0f) - 4.0f) - 0.9f;  // a 1.8 px gap every 5 px
        return Subtract(outline, gap);
    };
    PaintSlab(
        canvas, dashes, [colour](Vec2) { return colour * 0.75f; }, 0.8f);
    PaintSlab(
        canvas, [](Vec2 p) { return SdCircle(p, kCentre, 5.2f); },
        [](Vec2 p) { return Mix(Hex(0x30384A), Hex(0x10141C), p.y / float(kHeight)); }, 1.2f);
    PaintFlat(
        canvas, [](Vec2 p) { return SdPowerSign(p, 0.85f); }, colour * 0.55f);
    return canvas;
}

}  // namespace

void AddGateBricks(BrickOutput& out) {
    const Metal gold = Gold(), silver = Silver(), copper{Hex(0xFFCCA0), Hex(0xCC7038), Hex(0x52200C)};
    out.Series("b_keya", {KeyFrame(gold, false), KeyFrame(gold, true)});
    out.Series("b_keyb", {KeyFrame(silver, false), KeyFrame(silver, true)});
    out.Series("b_keyc", {KeyFrame(copper, false), KeyFrame(copper, true)});

    // The first three start open and close on a key hit; the other three start closed.
    struct Door {
        const char* name;
        uint32_t hex;
        bool startsOpen;
    };
    const Door doors[] = {{"green", 0x2ECC48, true},   {"red", 0xE82C2C, true},      {"blue", 0x3464FF, true},
                          {"yellow", 0xFFCC1C, false}, {"magenta", 0xE03CE0, false}, {"cyan", 0x1CD4E8, false}};
    for (const Door& door : doors) {
        const Rgb c = Hex(door.hex);
        const std::string stem = std::string("b_door_") + door.name;
        if (door.startsOpen) {
            out.Series(stem, {DoorOpen(c), DoorClosed(c)});
        } else {
            out.Series(stem, {DoorClosed(c), DoorOpen(c)});
        }
    }

    // Switches a and c start off (frame 00 lets the ball through), b and d start on.
    struct Switch {
        const char* name;
        uint32_t hex;
        bool startsOff;
    };
    const Switch switches[] = {
        {"a", 0xFF8A20, true}, {"b", 0xA050FF, false}, {"c", 0x98E030, true}, {"d", 0xFF5AA0, false}};
    for (const Switch& s : switches) {
        const Rgb c = Hex(s.hex);
        const std::string stem = std::string("b_switch") + s.name;
        if (s.startsOff) {
            out.Series(stem, {SwitchOff(c), SwitchOn(c)});
        } else {
            out.Series(stem, {SwitchOn(c), SwitchOff(c)});
        }
    }
}

}  // namespace datagen::art::bricks
