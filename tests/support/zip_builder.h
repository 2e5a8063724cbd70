#pragma once

#include <string>
#include <vector>

// Writes small zip archives for tests with minizip's zip interface, and finds the places in them
// that a test may want to damage.
struct ZipItem {
    std::string name;  // as stored, '/' separators
    std::string data;
    bool deflate = true;  // false: stored
};

// Writes the items in order; false when the archive cannot be written.
bool WriteZip(const std::string& path, const std::vector<ZipItem>& items);

// Byte offsets inside an archive written by WriteZip (no extra fields, no data descriptors).
struct ZipLayout {
    size_t localHeader = 0;    // of the entry, "PK\3\4"
    size_t data = 0;           // first byte of its (compressed) data
    size_t centralHeader = 0;  // its central-directory record, "PK\1\2"
};
// The layout of the entry called name in the archive's bytes; false when it is not there.
bool FindZipEntry(const std::string& archive, const std::string& name, ZipLayout& out);

// Little-endian stores into a byte string, for rewriting header fields.
void Put32(std::string& bytes, size_t at, unsigned value);

std::string ReadBinaryFile(const std::string& path);
bool WriteBinaryFile(const std::string& path, const std::string& bytes);
