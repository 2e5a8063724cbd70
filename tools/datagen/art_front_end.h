#pragma once

#include <string>

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/package.h"

// The pieces of the front-end art module: each function adds one group of files.
namespace datagen::art {

// How a picture becomes a file of the package.
void AddOpaqueJpeg(Package& package, const std::string& name, const Canvas& canvas, const std::string& sheet);
void AddOpaqueBmp(Package& package, const std::string& name, const Canvas& canvas, const std::string& sheet,
                  bool dither);
void AddBlackKeyedBmp(Package& package, const std::string& name, const Canvas& canvas, const std::string& sheet);
void AddColourKeyedBmp(Package& package, const std::string& name, const Canvas& canvas, uint16_t key,
                       const std::string& sheet);
void AddMaskBmp(Package& package, const std::string& name, const Field& coverage, const std::string& sheet);

// "panels\title.jpg" with its two artworks and their arc masks "gui\xp title mask.bmp" and
// "gui\qz title mask.bmp".
void AddTitleScreen(Package& package);
// "panels\splash.bmp".
void AddSplash(Package& package);
// "panels\player.jpg".
void AddPlayerBackdrop(Package& package);
// "panels\end_back.jpg".
void AddEndingBackdrop(Package& package);
// "gui\tolmar.bmp": the maker's mark at the title's bottom right.
void AddMakerMark(Package& package);
// The popup skins of "gui\blue\" and "gui\small\".
void AddPopupSkins(Package& package);
// "gui\button small.bmp", "gui\button med.bmp", "gui\button large.bmp" and "gui\build buttons.bmp".
void AddButtons(Package& package);
// "gui\div_metal_short.bmp".
void AddDivider(Package& package);
// "gui\trophy gold.bmp", "…silver.bmp", "…bronze.bmp" and "gui\you_win.bmp".
void AddTrophies(Package& package);
// The window icon, a loose file beside the game.
void AddIcon(Package& package);

}  // namespace datagen::art
