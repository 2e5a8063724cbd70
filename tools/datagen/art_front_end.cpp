/*
 * Runs the front-end picture generators as a list of parts, and holds the helpers through which a
 * finished picture enters the package. Each helper converts its Canvas or Field into a local
 * Image, hands the result to Converted, and adds the file only when the conversion succeeded, so a
 * failure is reported and adds no entry.
 */
#include "tools/datagen/art_front_end.h"

#include "engine/graphics/image.h"

namespace datagen {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<ModulePart>& FrontEndArtParts() {
    // The title and the two backdrops are the slow pictures, each on a part of its own; the small
    // pieces share one. No part reads what another added.
    static const std::vector<ModulePart> parts = {
        art::AddTitleScreen,
        art::AddSplash,
        art::AddPlayerBackdrop,
        art::AddEndingBackdrop,
        [](Package& package) {
            art::AddMakerMark(package);
            art::AddPopupSkins(package);
            art::AddButtons(package);
            art::AddDivider(package);
            art::AddTrophies(package);
            art::AddIcon(package);
        },
    };
    return parts;
}

// Runs the parts one by one in list order on the calling thread.
void GenerateFrontEndArt(Package& package) {
    for (const ModulePart part : FrontEndArtParts()) part(package);
}

namespace art {

namespace {

// Only reports: callers must still test ok themselves before they use the image.
void Converted(Package& package, const std::string& name, bool ok) {
    if (!ok) package.Fail("front-end art: \"" + name + "\" could not be converted to 565");
}

}  // namespace

// JPEG pictures are converted with dithering on; AddOpaqueBmp leaves that choice to its caller.
void AddOpaqueJpeg(Package& package, const std::string& name, const Canvas& canvas, const std::string& sheet) {
    Image image;
    const bool ok = ToOpaqueImage(canvas, true, &image);
    Converted(package, name, ok);
    if (ok) package.AddJpeg(name, image, sheet);
}

void AddOpaqueBmp(Package& package, const std::string& name, const Canvas& canvas, const std::string& sheet,
                  bool dither) {
    Image image;
    const bool ok = ToOpaqueImage(canvas, dither, &image);
    Converted(package, name, ok);
    if (ok) package.AddBmp(name, image, sheet);
}

void AddBlackKeyedBmp(Package& package, const std::string& name, const Canvas& canvas, const std::string& sheet) {
    Image image;
    const bool ok = ToBlackKeyedImage(canvas, &image);
    Converted(package, name, ok);
    if (ok) package.AddBmp(name, image, sheet);
}

// The key goes to the conversion as a raw 16-bit value, not as an Rgb.
void AddColourKeyedBmp(Package& package, const std::string& name, const Canvas& canvas, uint16_t key,
                       const std::string& sheet) {
    Image image;
    const bool ok = ToColourKeyedImage(canvas, key, &image);
    Converted(package, name, ok);
    if (ok) package.AddBmp(name, image, sheet);
}

void AddMaskBmp(Package& package, const std::string& name, const Field& coverage, const std::string& sheet) {
    Image image;
    const bool ok = ToMaskImage(coverage, 0.5f, &image);
    Converted(package, name, ok);
    if (ok) package.AddBmp(name, image, sheet);
}

}  // namespace art
}  // namespace datagen
