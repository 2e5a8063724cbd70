/*
 * Formats the C++ source that defines a data package's size and checksum constants.
 */
#include "tools/datagen/build_constants.h"

#include <cstdio>

namespace datagen {

std::string DataPackageConstantsSource(uint32_t size, uint32_t checksum) {
    // The text is fixed but for ten decimal and eight hexadecimal digits at most, so 512 bytes
    // hold it uncut.
    char text[512];
    std::snprintf(text, sizeof text,
                  "// Written by tools/datagen for the demo.zip beside it; every build writes it again.\n"
                  "#include \"app/data_package_constants.h\"\n"
                  "\n"
                  "const uint32_t kDataPackageSize = %uu;\n"
                  "const uint32_t kDataPackageChecksum = 0x%08Xu;\n",
                  static_cast<unsigned>(size), static_cast<unsigned>(checksum));
    return text;
}

}  // namespace datagen
