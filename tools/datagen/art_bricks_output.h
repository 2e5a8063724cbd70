#pragma once

#include <string>
#include <vector>

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/package.h"

class Image;

// How a painted brick becomes files of "bricks\". Every brick file, still or frame, is keyed by
// black: the corners and any open part are pure black, the figure never is. Animated looks need it
// for their top-left key, and still looks for the level's pop-up, which draws every brick with
// black as the transparent colour.
//
// The contact sheets: "bricks" shows every look at its design size (still looks and the first
// frame of each animation), "bricks-13x8" the same pictures as the smallest screens get them,
// "bricks-rows" each animation as one row of its frames, and "bricks-frames" every frame file.
namespace datagen::art::bricks {

class BrickOutput {
public:
    explicit BrickOutput(Package& package) : package_(package) {}

    // "bricks\" + file, e.g. Still("b_blued.bmp", canvas).
    void Still(const std::string& file, const Canvas& canvas);
    // Frames named stem + two digits + ".bmp" as the game counts them: Series("b_lred00", ...)
    // gives b_lred0000.bmp, b_lred0001.bmp ...; Series("b_bdirt", ...) gives b_bdirt00.bmp ...
    void Series(const std::string& stem, const std::vector<Canvas>& frames);

private:
    bool Convert(const std::string& name, const Canvas& canvas, Image* image);
    // The look on the "bricks" sheet and, shrunk as the game shrinks bricks, on "bricks-13x8".
    void ShowLook(const std::string& caption, const Image& image, bool asFile);

    Package& package_;
};

// The groups of looks, one file each.
void AddPlainBricks(BrickOutput& out);      // the 21 colours and the 9 metals
void AddMaterialBricks(BrickOutput& out);   // liquids, dirt, glass, lights, glows
void AddMovingBricks(BrickOutput& out);     // swinging and sliding, mad, repel, attract, bounce, ghosts
void AddExplodingBricks(BrickOutput& out);  // the four explosive looks
void AddMachineBricks(BrickOutput& out);    // slot, window, sequence
void AddGateBricks(BrickOutput& out);       // keys, doors, switches

}  // namespace datagen::art::bricks
