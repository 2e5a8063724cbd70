/*
 * Moves whole byte buffers between memory and disk: a write goes to a ".part" file beside the
 * target, which a rename then puts in place, and a read replaces the caller's buffer.
 */
#include "tools/datagen/output_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace datagen {

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::error_code failure;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), failure);
    if (failure) {
        *error = "cannot make the folder of " + path + ": " + failure.message();
        return false;
    }
    const std::string temporary = path + ".part";
    {
        // The inner scope closes the stream before the rename, since Windows will not rename a
        // file still held open this way.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes go out here, so a full disk shows in the state tested next instead of
        // passing unnoticed in the destructor.
        out.flush();
        if (!out) {
            *error = "cannot write " + temporary;
            std::filesystem::remove(temporary, failure);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, failure);
    if (failure) {
        *error = "cannot rename " + temporary + " to " + path + ": " + failure.message();
        std::filesystem::remove(temporary, failure);
        return false;
    }
    return true;
}

bool WriteFileWhole(const std::string& path, const std::string& text, std::string* error) {
    return WriteFileWhole(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// An empty file succeeds with an empty vector.
bool ReadFileWhole(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace datagen
