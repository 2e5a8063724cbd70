#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Little-endian output for the module writers, with back-patching of sizes and offsets that are
// known only once the data behind them has been laid down.
namespace datagen::music {

class ByteWriter {
public:
    size_t Size() const { return bytes_.size(); }
    void U8(int value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void U16(int value) {
        U8(value & 0xFF);
        U8((value >> 8) & 0xFF);
    }
    void U32(uint32_t value) {
        U16(static_cast<int>(value & 0xFFFF));
        U16(static_cast<int>(value >> 16));
    }
    // A fixed-width text field: cut to `width`, padded with `pad`.
    void Text(const std::string& text, size_t width, char pad = '\0') {
        for (size_t i = 0; i < width; ++i) U8(i < text.size() ? text[i] : pad);
    }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void PatchU16(size_t at, int value) {
        bytes_[at] = static_cast<uint8_t>(value & 0xFF);
        bytes_[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    void PatchU32(size_t at, uint32_t value) {
        PatchU16(at, static_cast<int>(value & 0xFFFF));
        PatchU16(at + 2, static_cast<int>(value >> 16));
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace datagen::music
