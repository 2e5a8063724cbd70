/*
 * Runs the item art groups and holds the helpers they share for naming frames, storing black-keyed
 * pictures and drawing simple figures. A frame is painted on a Canvas first, then AddKeyedFrame
 * converts and checks it before it enters the package.
 */
#include "tools/datagen/art_items.h"

#include <cstdio>

#include "engine/graphics/image.h"
#include "tools/datagen/art_objects.h"

namespace datagen {

void GenerateItemArt(Package& package) {
    items::AddPowerItems(package);
    items::AddGems(package);
    items::AddBalls(package);
    items::AddEffects(package);
    items::AddItemSheets(package);
}

namespace items {

std::string FrameName(const std::string& stem, int frame) {
    // The width pads but does not cut: 7 gives "07", 100 gives "100".
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", frame);
    return stem + digits + ".bmp";
}

void AddKeyedFrame(Package& package, const std::string& name, const art::Canvas& canvas, const std::string& sheet) {
    Image image;
    if (!art::ToBlackKeyedImage(canvas, &image)) {
        package.Fail("the picture \"" + name + "\" could not be converted");
        return;
    }
    if (image.pixels[0] != 0) {
        package.Fail("the picture \"" + name + "\" covers its top-left pixel, which keys it");
        return;
    }
    package.AddBmp(name, image, sheet);
}

float SdChevron(art::Vec2 p, art::Vec2 tip, float halfWidth, float height, float dir, float thickness) {
    // With y down, a tip at y 4, height 3 and dir -1 put both arm ends at y 7, below the tip, so
    // it points up.
    const art::Vec2 left{tip.x - halfWidth, tip.y - dir * height};
    const art::Vec2 right{tip.x + halfWidth, tip.y - dir * height};
    return Stroke(std::min(art::SdSegment(p, left, tip), art::SdSegment(p, tip, right)), thickness);
}

void PaintSphere(art::Canvas& canvas, art::Vec2 centre, float radius, art::Rgb colour) {
    art::PaintBall(canvas, centre, radius, colour, 0.0f);
}

}  // namespace items
}  // namespace datagen
