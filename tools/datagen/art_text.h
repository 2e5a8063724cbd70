#pragma once

#include <string>

#include "tools/datagen/art_canvas.h"

// Words of the art (the game's name) rasterised with FreeType from a freely licensed font that the
// build installs from Debian's packages.
namespace datagen::art {

// The display face of the logo; empty when none of the known files is installed.
const std::string& LogoFontPath();

// The text at the largest size whose ink fits width x height (tracking given as a fraction of the
// size), centred in a field of exactly that size.
bool RenderTextFitted(const std::string& fontPath, const std::string& text, int width, int height, float trackingPerEm,
                      Field* out, std::string* error);

}  // namespace datagen::art
