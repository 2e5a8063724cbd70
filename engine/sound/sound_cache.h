#pragma once

#include "engine/resources/resource_cache.h"
#include "engine/sound/sound.h"

// The sound manager's caches of sounds by file name; the manager walks them in load order with
// GetAt (to stop, pause or turn down all of them, or to pick the one music piece).
using SoundCache = ResourceCache<Sound>;
