#include "engine/core/archive.h"

#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "engine/system/files.h"

// Values are copied as they stand in memory, so the files are little-endian only on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

namespace {

constexpr uint32_t kMaxCount = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

}  // namespace

bool Archive::Advance(uint32_t n) {
    if (n > kMaxCount - count) return false;
    if (!countOnly) {
        if (n > remaining || (n > 0 && cursor == nullptr)) return false;
        cursor += n;
        remaining -= n;
    }
    count += n;
    return true;
}

int32_t Archive::Transfer(void* p, uint32_t n) {
    if (!countOnly && n > 0 && p == nullptr) return kArchiveSerializeFailed;
    uint8_t* at = cursor;
    if (!Advance(n)) return kArchiveSerializeFailed;
    if (!countOnly && n > 0) {
        if (isLoading) {
            std::memcpy(p, at, n);
        } else {
            std::memcpy(at, p, n);
        }
    }
    return static_cast<int32_t>(n);
}

int32_t Archive::TransferValue(bool& value) {
    uint8_t byte = value ? 1 : 0;
    const int32_t result = Transfer(&byte, 1);
    if (result > 0 && isLoading && !countOnly) value = byte != 0;
    return result;
}

int32_t Archive::TransferString(String& s) {
    if (countOnly || !isLoading) {
        // Saving only reads from the string's block.
        return Transfer(const_cast<char*>(s.c_str()), s.Length() + 1);
    }
    s = String();
    // The whole string is taken in one go: appending byte by byte would reallocate the string for
    // every character, which a long run of non-zero bytes in a damaged file turns into minutes.
    const void* zero = remaining > 0 && cursor != nullptr ? std::memchr(cursor, 0, remaining) : nullptr;
    const uint32_t characters =
        zero != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - cursor) : remaining;
    if (characters > 0) {
        if (characters >= kMaxCount) return kArchiveSerializeFailed;
        s.Assign(reinterpret_cast<const char*>(cursor), static_cast<int>(characters));
        // A want of memory is no fault of the bytes: the caller may tell it from a damaged file.
        if (s.Length() != characters) return kOutOfMemory;
    }
    if (zero == nullptr) {
        Advance(characters);
        return kArchiveSerializeFailed;
    }
    if (!Advance(characters + 1)) return kArchiveSerializeFailed;
    return static_cast<int32_t>(characters + 1);
}

int32_t Archive::TransferIntArray(Array<int32_t>& values) {
    if (countOnly || !isLoading) {
        int32_t n = values.Count();
        const int32_t header = TransferValue(n);
        if (header < 0) return header;
        if (static_cast<uint64_t>(n) * sizeof(int32_t) > kMaxCount) return kArchiveSerializeFailed;
        const int32_t body = Transfer(values.Data(), static_cast<uint32_t>(n) * sizeof(int32_t));
        if (body < 0) return body;
        return header + body;
    }
    values.Free();
    int32_t n = 0;
    const int32_t header = TransferValue(n);
    if (header < 0) return header;
    if (n < 0) return kArchiveSerializeFailed;
    if (n == 0) return header;
    // The stored count is checked against the bytes that are really there before the array is
    // made: a damaged count must not ask for gigabytes.
    const uint32_t present = remaining / sizeof(int32_t);
    const uint32_t taken = static_cast<uint32_t>(n) < present ? static_cast<uint32_t>(n) : present;
    if (taken > 0) {
        if (!values.SetSize(static_cast<int>(taken), false)) return kArchiveSerializeFailed;
        if (Transfer(values.Data(), taken * sizeof(int32_t)) < 0) {
            values.Free();
            return kArchiveSerializeFailed;
        }
    }
    if (taken < static_cast<uint32_t>(n)) return kArchiveSerializeFailed;
    return header + static_cast<int32_t>(taken * sizeof(int32_t));
}

int32_t Serializable::Serialize(Archive& /*archive*/, uint32_t /*size*/) { return kArchiveSerializeFailed; }

int32_t Serializable::GetSerializedSize() {
    Archive archive;
    archive.countOnly = true;
    if (Serialize(archive, 0) < 0) return 0;
    return static_cast<int32_t>(archive.count);
}

int32_t Serializable::SerializeBuffer(uint8_t* buffer, uint32_t size, bool loading) {
    Archive archive;
    archive.isLoading = loading;
    archive.cursor = buffer;
    archive.remaining = buffer != nullptr ? size : 0;
    return Serialize(archive, size);
}

int32_t Serializable::TransferFile(const char* path, bool loading) {
    if (path == nullptr || path[0] == '\0') return kArchiveCannotOpen;
    const std::string native = sys::NativePath(path);
    if (native.empty()) return kArchiveCannotReadWrite;  // no memory for the path

    if (loading) {
        uint64_t size = 0;
        if (!sys::GetFileSize(native, size)) return kArchiveCannotOpen;
        if (size == 0 || size > kMaxFileSize) return kArchiveCannotReadWrite;
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
        if (!buffer) return kArchiveCannotReadWrite;
        const sys::ReadOutcome read = sys::ReadFileInto(native, buffer.get(), size);
        if (read.status == sys::ReadStatus::CannotOpen) return kArchiveCannotOpen;
        if (read.status != sys::ReadStatus::Ok || read.size == 0) return kArchiveCannotReadWrite;
        return SerializeBuffer(buffer.get(), static_cast<uint32_t>(read.size), true);
    }

    // Measured first, then written into a buffer of exactly that size: an object that transfers
    // more on the second pass runs out of buffer (-1) instead of writing past the measured end.
    const int32_t size = GetSerializedSize();
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size > 0 ? size : 1]());
    if (!buffer) return kArchiveCannotReadWrite;
    const int32_t result = SerializeBuffer(buffer.get(), static_cast<uint32_t>(size), false);
    if (result < 0) return result;  // nothing was written: the old file stays as it was
    switch (sys::WriteFileAtomically(native, buffer.get(), static_cast<size_t>(size))) {
        case sys::WriteStatus::Ok: return result;
        case sys::WriteStatus::CannotCreate: return kArchiveCannotOpen;
        default: return kArchiveCannotReadWrite;
    }
}
