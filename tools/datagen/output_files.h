#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the generator puts its results on disk.
namespace datagen {

// Writes the file whole beside path and renames it over path, making the folders on the way, so
// that a failed run never leaves half a file for the build to take for finished. False, with the
// reason in *error, when it cannot.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
bool WriteFileWhole(const std::string& path, const std::string& text, std::string* error);
bool ReadFileWhole(const std::string& path, std::vector<uint8_t>* bytes);

}  // namespace datagen
