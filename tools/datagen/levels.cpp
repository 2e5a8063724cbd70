#include "tools/datagen/package.h"

namespace datagen {

void GenerateLevels(Package& package) { (void)package; }

}  // namespace datagen
