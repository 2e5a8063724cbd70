#include "tools/datagen/package.h"

namespace datagen {

void GenerateItemArt(Package& package) { (void)package; }

}  // namespace datagen
