#include "engine/graphics/image.h"

// Both start empty and are constant-initialised (Image has a constexpr constructor), so their
// place among the program's other globals does not matter. The application creates or attaches
// the back buffer at start-up and detaches it again before the program ends.
Image backBuffer;
Image screenCache;
