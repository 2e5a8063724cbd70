#pragma once

// Where the build put what the generator made, and small helpers to look at it. The folders come
// from the build (tools/datagen/CMakeLists.txt), which also makes the data before this test
// program is built.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace generated {

inline const std::string kProgramFolder = DATAGEN_PROGRAM_FOLDER;  // ends in '/'
inline const std::string kSourceFolder = DATAGEN_SOURCE_FOLDER;    // the repository, ends in '/'
inline const std::string kPackagePath = kProgramFolder + "demo.zip";

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace generated
