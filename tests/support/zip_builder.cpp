/*
 * Archives are written through minizip but searched as plain bytes, so a test can load one, locate
 * an entry's headers, overwrite fields in place and write the result back.
 */
#include "tests/support/zip_builder.h"

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

bool WriteZip(const std::string& path, const std::vector<ZipItem>& items) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (const ZipItem& item : items) {
        zip_fileinfo info{};
        const int method = item.deflate ? Z_DEFLATED : 0;
        // After the first failure ok skips the remaining calls.
        ok = ok && zipOpenNewFileInZip(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                       item.deflate ? Z_BEST_COMPRESSION : 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, item.data.data(), static_cast<unsigned>(item.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first in the condition so that it runs, and frees the handle, even when an
    // item failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

namespace {

unsigned Get16(const std::string& bytes, size_t at) {
    // The casts keep bytes from 0x80 up from being sign-extended; the bytes 34 12 (hex) give
    // 0x1234.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

unsigned Get32(const std::string& bytes, size_t at) { return Get16(bytes, at) | Get16(bytes, at + 2) << 16; }

}  // namespace

bool FindZipEntry(const std::string& archive, const std::string& name, ZipLayout& out) {
    for (size_t at = archive.find("PK\1\2"); at != std::string::npos; at = archive.find("PK\1\2", at + 4)) {
        // A central record has 46 fixed bytes before its name, with the name's length at 28 and
        // the local header's offset at 42.
        if (at + 46 > archive.size()) return false;
        const unsigned nameLength = Get16(archive, at + 28);
        if (archive.compare(at + 46, nameLength, name) != 0 || nameLength != name.size()) continue;
        out.centralHeader = at;
        out.localHeader = Get32(archive, at + 42);
        if (out.localHeader + 30 > archive.size()) return false;
        // The name and extra lengths come from the local header, whose fixed part is 30 bytes:
        // with the header at 0, the name "a.txt" and no extra field, the data starts at 35.
        out.data = out.localHeader + 30 + Get16(archive, out.localHeader + 26) + Get16(archive, out.localHeader + 28);
        return true;
    }
    return false;
}

// Overwrites four existing bytes, so at + 4 must not exceed the size; 0x12345678 is stored as 78
// 56 34 12.
void Put32(std::string& bytes, size_t at, unsigned value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string ReadBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteBinaryFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
