// The loaders and the image cache, in the order they are constructed: the cache is destroyed
// first and frees its images through a loader that still exists.
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/resources/text_loader.h"

ImageLoader imageLoader;
TextLoader textLoader;
ImageCache imageCache(&imageLoader, ImageCache::kDefaultGrowBy);
