#pragma once

#include <map>
#include <string>

#include "engine/graphics/image.h"
#include "tools/datagen/levels.h"
#include "tools/datagen/package.h"

// Small pictures of levels for the contact sheets: each cell drawn from the brick pictures that the
// package already holds, or as a block of the look's colour while a brick picture is missing.
namespace datagen {

constexpr int kThumbnailCellWidth = 12;
constexpr int kThumbnailCellHeight = 7;
constexpr int kThumbnailBorder = 3;

class LevelThumbnails {
public:
    // Takes the brick pictures (the first frame of each look) from the package's sheet pictures.
    explicit LevelThumbnails(const Package& package);

    // The level at 12 by 7 pixels a cell on the dark ground of the play field.
    bool Draw(const LevelSource& level, Image* out) const;

private:
    uint16_t tiles_[80][kThumbnailCellHeight][kThumbnailCellWidth] = {};
};

}  // namespace datagen
