#pragma once

#include <string>
#include <vector>

#include "tools/datagen/fonts_picture.h"
#include "tools/datagen/package.h"

// The eight font pictures of the game. Their file names name the typefaces the game was laid out
// for; the pictures are drawn from freely licensed typefaces of a similar character and size that
// Debian packages install (scripts/install-deps lists them).
namespace datagen::fonts {

struct FontPictureRecipe {
    std::string dataName;       // "fonts\\Verdana 10 bold outlined.bmp"
    std::string typefaceFile;   // a fixed path where the Debian package puts the file
    std::string debianPackage;  // named in the error when the file is missing
    int emPixels = 0;           // ignored by pixel fonts, which have one size
    float widthScale = 1.0f;    // > 1 draws an extended face
    int charSpacing = 1;        // what the game adds after every glyph of this font
    CellLook look;
};

const std::vector<FontPictureRecipe>& FontPictureRecipes();

// Draws one font picture and adds it to the package (and to the contact sheet "fonts"); a
// missing typeface or a character that neither it nor a stand-in can draw is a failure of the
// package.
void AddFontPicture(const FontPictureRecipe& recipe, Package& package);

}  // namespace datagen::fonts
