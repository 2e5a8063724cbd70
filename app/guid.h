#pragma once

#include "engine/core/string.h"

// A new identifier shaped like a GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38 characters), made
// from the game's random generator seeded with the tick count and the local time. It names an
// installation and each saved game towards the statistics service. The generator stays seeded.
void MakeGuidString(String& out);
