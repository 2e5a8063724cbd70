#pragma once

#include <cstdint>

// The size in bytes and the sampled checksum (engine/files/sampled_checksum.h) of the "demo.zip"
// that this build made. The generator writes their definitions into the build folder
// (generated/data_package_constants.cpp, the library data_package_constants), so the game only
// accepts the package built with it.
extern const uint32_t kDataPackageSize;
extern const uint32_t kDataPackageChecksum;
