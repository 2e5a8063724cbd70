#include "tools/datagen/package.h"

namespace datagen {

void GenerateSpriteArt(Package& package) { (void)package; }

}  // namespace datagen
