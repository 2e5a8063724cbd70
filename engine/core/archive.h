#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"

// A cursor over a memory buffer that copies from the buffer into an object's fields (loading),
// from the fields into the buffer (saving), or only counts the bytes (count-only, to measure an
// object before saving). One routine per class serves all three, so a file's layout is exactly the
// sequence of its class's transfers: values little-endian with nothing between them, a String as
// its characters and a zero byte, an integer array as an i32 count and the values.
class Archive {
public:
    bool isLoading = false;
    bool countOnly = false;
    uint8_t* cursor = nullptr;
    uint32_t remaining = 0;  // bytes left behind the cursor
    uint32_t count = 0;      // bytes transferred so far, in every mode

    // n bytes between p and the buffer: n, or -1 with nothing moved when the buffer has fewer than
    // n bytes left (count-only never runs out). The count never passes INT32_MAX, so it can always
    // be returned as a size.
    int32_t Transfer(void* p, uint32_t n);

    // A number as the bytes it holds in memory. Enums go through an integer that the caller checks:
    // a byte from a file may hold a value that no enumerator has.
    template <typename T>
    int32_t TransferValue(T& value) {
        static_assert(std::is_arithmetic_v<T>, "only numbers have a fixed layout");
        return Transfer(&value, sizeof value);
    }
    // One byte, 0 or 1. Any other stored byte loads as true: copied into a bool as it stands, it
    // would be a value that no bool may hold.
    int32_t TransferValue(bool& value);

    // Saving or measuring: the characters and the zero byte. Loading: the characters up to the next
    // zero byte; the bytes read including the zero, or -1 when the buffer ends first (s then holds
    // the characters that were there), or kOutOfMemory when the characters cannot be held.
    int32_t TransferString(String& s);

    // Saving or measuring: the count and the values. Loading: the array becomes the stored values;
    // when the buffer ends early the array keeps the values that were there and the result is -1.
    // A negative stored count is corrupt data: -1 with the array empty.
    int32_t TransferIntArray(Array<int32_t>& values);

private:
    bool Advance(uint32_t n);  // count-only check and bookkeeping shared by every transfer
};

// An object that is saved as, and loaded from, the image of its fields: Serialize transfers them
// through an archive that knows the direction.
class Serializable {
public:
    // Files larger than this are refused when loading: the game's own files are a few kilobytes.
    static constexpr uint32_t kMaxFileSize = 16u << 20;

    Serializable() = default;
    virtual ~Serializable() = default;

    // Transfers the object; the bytes transferred, or a negative value. size is the buffer's size
    // (0 while measuring). The base has nothing to transfer and fails.
    virtual int32_t Serialize(Archive& archive, uint32_t size);

    // The bytes a save would write, or 0 when Serialize fails.
    int32_t GetSerializedSize();
    int32_t SerializeBuffer(uint8_t* buffer, uint32_t size, bool loading);

    int32_t LoadFromFile(const char* path) { return TransferFile(path, true); }
    int32_t SaveToFile(const char* path) { return TransferFile(path, false); }
    // The bytes Serialize reported, or kArchiveSerializeFailed (the object's transfer failed: a
    // short file shows so), kArchiveCannotOpen (no file to load, or none can be created beside the
    // one to save), kArchiveCannotReadWrite (empty or oversized file, read or write error, no
    // memory). A save is written whole beside the old file and renamed over it: the old file
    // survives every failure.
    int32_t TransferFile(const char* path, bool loading);
};
