#pragma once

#include "engine/graphics/image.h"
#include "engine/resources/resource_cache.h"

using ImageCache = ResourceCache<Image>;

// The game's images by file name, over imageLoader (the game's image access stands in front of it
// and fits each image to the screen when it is first loaded).
extern ImageCache imageCache;
