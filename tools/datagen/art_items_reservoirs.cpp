// The two energy reservoirs under the tanks, drawn opaque over the border: a glass bulb of
// glowing liquid (red on the left, blue on the right) set in a gunmetal socket, with the electrode
// on the side facing the field, where the new-ball bolts start.
#include <cmath>

#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_items.h"
#include "tools/datagen/art_objects.h"

namespace datagen::items {

namespace {

using art::Rgb;
using art::Vec2;

constexpr int kWidth = 44, kHeight = 40;

void PaintReservoir(art::Canvas& canvas, Rgb liquid, bool electrodeOnRight) {
    // The socket: a dark plate with a bevelled edge.
    canvas.Fill(art::Hex(0x0C1018));
    art::Bevel plate;
    plate.width = 2.0f;
    plate.light = 0.5f;
    plate.shadow = 0.6f;
    plate.rim = 0.5f;
    art::PaintBevelled(
        canvas,
        [](Vec2 p) {
            return art::SdRoundBox(p, {22.0f, 20.0f}, {21.6f, 19.6f}, 4.0f);
        },
        [](Vec2 p) { return art::MetalRamp(art::Hex(0x5A6478), art::Hex(0x2A3242), art::Hex(0x141A26), p.y / 40.0f); },
        plate, 0, 0, kWidth, kHeight);

    const Vec2 centre{22.0f, 21.0f};
    const float radius = 14.0f;
    // The electrode: a short bright stud on the side the bolts leave from.
    const float side = electrodeOnRight ? 1.0f : -1.0f;
    art::Bevel stud;
    stud.width = 1.2f;
    stud.rim = 0.4f;
    art::PaintBevelled(
        canvas,
        [=](Vec2 p) {
            return art::SdRoundBox(p, {centre.x + side * 17.0f, 22.0f}, {4.2f, 2.4f}, 1.0f);
        },
        [](Vec2) { return art::Hex(0xB8C4D8); }, stud, 0, 0, kWidth, kHeight);
    // The glass's dark rim, then the liquid with its surface two fifths down.
    PaintFlat(
        canvas, [=](Vec2 p) { return art::SdCircle(p, centre, radius + 1.4f); }, art::Hex(0x06080C));
    const float surface = centre.y - radius + 2.0f * radius * 0.4f;
    art::PaintShape(
        canvas, [=](Vec2 p) { return art::SdCircle(p, centre, radius); },
        [=](Vec2 p, float d) {
            if (p.y < surface) {
                // The empty upper glass: dark, faintly lit by the liquid below.
                return liquid *
                       (0.08f + 0.12f * art::Clamp01((p.y - (centre.y - radius)) / (surface - centre.y + radius)));
            }
            const float depth = (p.y - surface) / (centre.y + radius - surface);
            Rgb c = art::Mix(art::Mix(liquid, Rgb{1.0f, 1.0f, 1.0f}, 0.35f), liquid * 0.55f, depth);
            // A bright meniscus line along the surface, and the edge of the glass darker.
            if (p.y - surface < 1.2f) c = art::Mix(c, Rgb{1.0f, 1.0f, 1.0f}, 0.5f);
            return c * (0.75f + 0.25f * art::Clamp01(-d / 3.0f));
        });
    // Bubbles rising through the liquid.
    const Vec2 bubbles[] = {{17.0f, 27.0f}, {25.0f, 30.0f}, {21.0f, 24.0f}, {28.0f, 25.5f}};
    const float sizes[] = {1.2f, 0.9f, 0.7f, 0.6f};
    for (int i = 0; i < 4; ++i) {
        const Vec2 b = bubbles[i];
        PaintFlat(
            canvas, [=](Vec2 p) { return std::fabs(art::SdCircle(p, b, sizes[i])) - 0.35f; },
            art::Mix(liquid, Rgb{1.0f, 1.0f, 1.0f}, 0.6f), 0.8f);
    }
    // The glass's reflections: a curved highlight top left, a small one lower right.
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            const float arc = std::fabs(art::SdCircle(p, centre, radius - 2.6f)) - 0.8f;
            return std::max(arc, std::max(p.x - centre.x + 2.0f, p.y - centre.y + 3.0f));
        },
        Rgb{1.0f, 1.0f, 1.0f}, 0.55f);
    art::AddGlow(canvas, centre + Vec2{6.5f, 7.5f}, 1.2f, Rgb{0.5f, 0.5f, 0.5f});
}

}  // namespace

void AddReservoirs(Package& package) {
    {
        art::Canvas canvas(kWidth, kHeight);
        PaintReservoir(canvas, art::Hex(0xFF3A30), true);
        art::AddOpaqueBmp(package, "effects\\liqr0000.bmp", canvas, "balls-effects", false);
    }
    {
        art::Canvas canvas(kWidth, kHeight);
        PaintReservoir(canvas, art::Hex(0x3A8AFF), false);
        art::AddOpaqueBmp(package, "effects\\liqy0000.bmp", canvas, "balls-effects", false);
    }
}

}  // namespace datagen::items
