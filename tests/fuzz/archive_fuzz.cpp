// Loads arbitrary bytes as a saved object through the archive. A load that succeeds must save
// back to exactly the bytes it consumed (a bool's byte as 0 or 1).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/archive.h"

namespace {

// The kinds of transfer the game's files are made of, in the order a saved game mixes them.
class Sample : public Serializable {
public:
    int32_t Serialize(Archive& a, uint32_t /*size*/) override {
        int32_t total = 0;
        for (int32_t r :
             {a.TransferValue(enabled), a.TransferValue(version), a.TransferString(name), a.TransferIntArray(keys),
              a.TransferValue(flag), a.TransferValue(speed), a.TransferIntArray(scores), a.TransferString(title)}) {
            if (r < 0) return r;
            total += r;
        }
        return total;
    }

    bool enabled = false;
    uint32_t version = 0;
    String name;
    Array<int32_t> keys;
    uint8_t flag = 0;
    float speed = 0;
    Array<int32_t> scores;
    String title;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > Serializable::kMaxFileSize) return 0;
    std::vector<uint8_t> input(data, data + size);
    Sample sample;
    const int32_t loaded = sample.SerializeBuffer(input.data(), static_cast<uint32_t>(input.size()), true);
    if (loaded < 0) return 0;
    if (static_cast<size_t>(loaded) > size) __builtin_trap();

    const int32_t measured = sample.GetSerializedSize();
    if (measured != loaded) __builtin_trap();
    std::vector<uint8_t> saved(measured);
    if (sample.SerializeBuffer(saved.data(), static_cast<uint32_t>(measured), false) != measured) __builtin_trap();
    if (saved[0] != (data[0] != 0 ? 1 : 0) || std::memcmp(saved.data() + 1, data + 1, measured - 1) != 0) {
        __builtin_trap();
    }
    return 0;
}
