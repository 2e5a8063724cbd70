#pragma once

#include <map>
#include <string>

#include "engine/graphics/image.h"
#include "tools/datagen/art_canvas.h"
#include "tools/datagen/package.h"

// The gameplay pictures of the HUD, the paddle and its guns, the bolts, the creature and the
// saucer, the ending's bursts and the play field's drifting backgrounds and gas. Every group adds
// its files through one SpriteOutput, which also keeps the 565 pictures so that the mock game
// screen of the contact sheets can be composed from exactly what the game will load.
namespace datagen::art {

// How the game draws a picture, which decides how its canvas becomes pixels.
enum class SpriteDraw {
    BlackKeyed,  // black (0) is transparent, or empty for particles: nothing inside is pure black
    Added,       // added per channel: the canvas as it looks over black
    Opaque,      // copied as it is (BMP)
    OpaqueJpeg,  // copied as it is (JPEG)
};

class SpriteOutput {
public:
    explicit SpriteOutput(Package& package) : package_(package) {}

    void Add(const std::string& name, const Canvas& canvas, SpriteDraw draw, const std::string& sheet);
    // A picture made directly in 565 (the stub's exact checker).
    void AddImage(const std::string& name, const Image& image, const std::string& sheet);
    // What was added under that name, before any JPEG loss; null when nothing was.
    const Image* Find(const std::string& name) const;
    Package& package() { return package_; }

private:
    Package& package_;
    std::map<std::string, Image> pictures_;
};

// The groups, each adding its files.
void AddPaddleArt(SpriteOutput& out);    // pads, small pads, pad glow, XP indicator, barrels, tractor
void AddHudArt(SpriteOutput& out);       // tanks, lamps, gem tank, XP bar and glow, danger eye
void AddBadgeArt(SpriteOutput& out);     // small medals, item highlights, brick stars, the stub
void AddBorderArt(SpriteOutput& out);    // "gui\border.jpg" and "gui\border bottom.jpg"
void AddBoltArt(SpriteOutput& out);      // the lightning-bolt stamps
void AddCreatureArt(SpriteOutput& out);  // the creature and the saucer's frames
void AddBurstArt(SpriteOutput& out);     // the ending's fireworks shapes
void AddSpaceArt(SpriteOutput& out);     // "background\" pictures and "spacegas\" clouds
// Sheets only: the mock game screen and the pictures as a 320 by 240 screen fits them.
void AddSpriteSheets(SpriteOutput& out);

}  // namespace datagen::art
