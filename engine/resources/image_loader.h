#pragma once

#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/resources/resource_loader.h"

// Loads the named file through FileSystem::LoadFile and decodes it into image, which takes the
// pixels over. The decoder follows the name, tested case-sensitively anywhere in it: ".jpg" is
// JPEG, else ".tga" is TGA, else BMP (so "shot.jpg.bmp" is read as JPEG and "photo.JPG" as BMP).
// kInvalidArgument for a null name or image; the file system's and the decoder's failures pass
// through; a decode that yields no pixels is kFail.
Result LoadImageFile(const char* name, Image* image, const char* packagePath);

// Images for imageCache: each one a new Image filled by LoadImageFile.
class ImageLoader final : public ResourceLoader<Image> {
public:
    Result Load(const String& name, Image** out, const char* packagePath) override;
    Result Free(const String& name, Image* image) override;
};

// The program's one image loader (behind imageCache).
extern ImageLoader imageLoader;
