/*
 * Builds the brick art by passing one output, constructed on the package, through each family's
 * function.
 */
#include "tools/datagen/art_bricks_output.h"
#include "tools/datagen/package.h"

namespace datagen {

void GenerateBrickArt(Package& package) {
    art::bricks::BrickOutput out(package);
    art::bricks::AddPlainBricks(out);
    art::bricks::AddMaterialBricks(out);
    art::bricks::AddMovingBricks(out);
    art::bricks::AddExplodingBricks(out);
    art::bricks::AddMachineBricks(out);
    // Door and switch series list their starting state first, so frame order matters there.
    art::bricks::AddGateBricks(out);
}

}  // namespace datagen
