#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/package.h"

// Contact sheets: every picture the generator drew, laid out in a grid on a dark grey ground with
// a thin frame round its extent and its name and size below it, so anyone can look at the art at
// a glance without starting the game. Small pictures are shown enlarged (the caption says so).
namespace datagen {

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, top row first
};

// Where a picture lies on its sheet, for anyone who wants to find it again.
struct SheetPlacement {
    int x = 0, y = 0;  // top-left pixel of the picture itself, inside its frame
    int zoom = 1;
};

// The sheet called title with these pictures, in their order, left to right and top to bottom.
RgbPicture DrawContactSheet(const std::string& title, const std::vector<const Package::SheetPicture*>& pictures,
                            std::vector<SheetPlacement>* placements = nullptr);

// How much a picture of this size is enlarged on a sheet.
int SheetZoom(int width, int height);

}  // namespace datagen
