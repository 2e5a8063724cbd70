#include "tools/datagen/package.h"

namespace datagen {

void GenerateBrickArt(Package& package) { (void)package; }

}  // namespace datagen
