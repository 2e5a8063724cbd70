#pragma once

#include <cstdint>
#include <string>

namespace datagen {

// The source of generated/data_package_constants.cpp for a package of this size and checksum.
std::string DataPackageConstantsSource(uint32_t size, uint32_t checksum);

}  // namespace datagen
