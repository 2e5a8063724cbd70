/*
 * Runs the sprite painters in sequence and collects their pictures. Each painter gets the same
 * SpriteOutput, which converts a canvas, passes the image to the package and keeps it by name.
 * Find sees only what was added earlier, so the sequence matters to any step that looks a picture
 * up.
 */
#include "tools/datagen/art_sprites.h"

#include "tools/datagen/package.h"

namespace datagen {

void GenerateSpriteArt(Package& package) {
    art::SpriteOutput out(package);
    art::AddPaddleArt(out);
    art::AddHudArt(out);
    art::AddBadgeArt(out);
    art::AddBorderArt(out);
    art::AddBoltArt(out);
    art::AddCreatureArt(out);
    art::AddBurstArt(out);
    art::AddSpaceArt(out);
    art::AddSpriteSheets(out);
}

namespace art {

void SpriteOutput::Add(const std::string& name, const Canvas& canvas, SpriteDraw draw, const std::string& sheet) {
    Image image;
    bool ok = false;
    switch (draw) {
        case SpriteDraw::BlackKeyed: ok = ToBlackKeyedImage(canvas, &image); break;
        case SpriteDraw::Added:
            // No dither: it would scatter faint specks over the black that must add nothing.
            ok = ToOpaqueImage(canvas, false, &image);
            break;
        case SpriteDraw::Opaque: ok = ToOpaqueImage(canvas, false, &image); break;
        case SpriteDraw::OpaqueJpeg: ok = ToOpaqueImage(canvas, true, &image); break;
    }
    // A failed conversion is reported and leaves nothing behind, neither in the package nor for
    // Find.
    if (!ok) return package_.Fail("sprite art: \"" + name + "\" could not be converted to 565");
    if (draw == SpriteDraw::OpaqueJpeg) {
        package_.AddJpeg(name, image, sheet);
    } else {
        package_.AddBmp(name, image, sheet);
    }
    // Must come after the package calls, because the move empties image. A repeated name replaces
    // the kept picture.
    pictures_[name] = std::move(image);
}

void SpriteOutput::AddImage(const std::string& name, const Image& image, const std::string& sheet) {
    package_.AddBmp(name, image, sheet);
    Image copy;
    if (copy.CopyFrom(image)) pictures_[name] = std::move(copy);
}

// The pointer refers to an image owned by pictures_, so it must not outlive this object; an
// unknown name gives null.
const Image* SpriteOutput::Find(const std::string& name) const {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? nullptr : &found->second;
}

}  // namespace art
}  // namespace datagen
