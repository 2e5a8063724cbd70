/*
 * Turns painted canvases into bitmap files in the package and into pictures for its contact
 * sheets. Each canvas first goes through Convert, then into the package as a file, and only
 * afterwards does ShowLook add the sheet pictures, with Strip laying out an animation's frames.
 * Failures are reported through the package's Fail; Still and Series return nothing, so a caller
 * gets no other sign of a bad brick.
 */
#include "tools/datagen/art_bricks_output.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/image.h"

namespace datagen::art::bricks {

namespace {

constexpr int kSmallWidth = 13, kSmallHeight = 8;  // a brick on a 240 by 320 screen
constexpr int kRowLength = 10;                     // frames per row of a strip
constexpr int kStripGap = 2;
constexpr uint16_t kStripGround = 0x3186;  // the sheets' grey, so the gaps vanish into it
constexpr int kStripZoom = 3;              // a strip is too wide for the sheet's own enlargement

// All frames of an animation side by side, in rows of ten.
bool Strip(const std::vector<Image>& frames, Image* out) {
    // Needs at least one frame, all the size of the first; Series returns early on an empty list.
    // Rows round up: 12 frames give 10 columns and 2 rows, and the unused cells keep the ground
    // colour.
    const int count = static_cast<int>(frames.size());
    const int w = frames[0].width, h = frames[0].height;
    const int columns = std::min(count, kRowLength), rows = (count + kRowLength - 1) / kRowLength;
    const int cellWidth = w * kStripZoom + kStripGap, cellHeight = h * kStripZoom + kStripGap;
    const int width = columns * cellWidth - kStripGap, height = rows * cellHeight - kStripGap;
    if (!out->Create(width, height)) return false;
    std::fill(out->pixels, out->pixels + width * height, kStripGround);
    for (int i = 0; i < count; ++i) {
        const int left = (i % kRowLength) * cellWidth, top = (i / kRowLength) * cellHeight;
        for (int y = 0; y < h * kStripZoom; ++y) {
            for (int x = 0; x < w * kStripZoom; ++x) {
                // Integer division repeats each source pixel in a block of three by three, so x
                // from 0 to 2 reads column 0.
                out->pixels[(top + y) * width + left + x] = frames[i].pixels[(y / kStripZoom) * w + x / kStripZoom];
            }
        }
    }
    return true;
}

}  // namespace

bool BrickOutput::Convert(const std::string& name, const Canvas& canvas, Image* image) {
    if (ToBlackKeyedImage(canvas, image)) return true;
    package_.Fail("brick art: \"" + name + "\" could not be converted to 565");
    return false;
}

void BrickOutput::ShowLook(const std::string& caption, const Image& image, bool asFile) {
    // Still has already filed its picture under "bricks" through AddBmp, while Series files its
    // frames under "bricks-frames" and so needs its look added here.
    if (!asFile) package_.AddSheetPicture("bricks", caption, image);
    // The shrinking works on a copy because Series still needs its first frame at full size for
    // the strip.
    Image small;
    // The same smooth resize that fits bricks to the screen when the game loads them.
    if (small.CopyFrom(image) && small.Resize(kSmallWidth, kSmallHeight, 0)) {
        package_.AddSheetPicture("bricks-13x8", caption, small);
    } else {
        package_.Fail("brick art: \"" + caption + "\" could not be shrunk for its contact sheet");
    }
}

void BrickOutput::Still(const std::string& file, const Canvas& canvas) {
    const std::string name = "bricks\\" + file;
    Image image;
    if (!Convert(name, canvas, &image)) return;
    package_.AddBmp(name, image, "bricks");
    ShowLook("bricks/" + file, image, true);
}

void BrickOutput::Series(const std::string& stem, const std::vector<Canvas>& frames) {
    std::vector<Image> images(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i));
        const std::string name = "bricks\\" + stem + number + ".bmp";
        // One bad frame ends the series: the frames before it are already in the package, but no
        // look or strip follows.
        if (!Convert(name, frames[i], &images[i])) return;
        package_.AddBmp(name, images[i], "bricks-frames");
    }
    if (images.empty()) return;
    const std::string caption = "bricks/" + stem + "00.bmp, " + std::to_string(images.size()) + " frames";
    ShowLook(caption, images[0], false);
    Image strip;
    if (Strip(images, &strip)) {
        package_.AddSheetPicture("bricks-rows", caption + ", shown x" + std::to_string(kStripZoom), strip);
    } else {
        package_.Fail("brick art: no strip of \"" + stem + "\" for its contact sheet");
    }
}

}  // namespace datagen::art::bricks
