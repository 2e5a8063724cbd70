/*
 * Writes package entries into a zip archive in two stages. All entries are first deflated in
 * memory on several threads, then a single thread frames them into the file in the order given, so
 * the layout does not depend on which thread finishes first. The first failure stops the writing
 * and is reported through the error string.
 */
#include "tools/datagen/zip_writer.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace datagen {

namespace {

// Every entry is dated 1 March 2006, 12:00, in the MS-DOS form that zip headers hold.
constexpr uLong kEntryDosTime = ((2006u - 1980u) << 25) | (3u << 21) | (1u << 16) | (12u << 11);

// The checksum is of the uncompressed data, as zip headers require, while the bytes are the
// compressed stream.
struct Deflated {
    std::vector<uint8_t> bytes;
    uLong crc = 0;
    bool ok = false;
};

Deflated Deflate(const std::vector<uint8_t>& data) {
    Deflated out;
    out.crc = crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size()));
    z_stream stream{};
    // Raw deflate (negative window bits): the zip headers carry what a zlib wrapper would.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return out;
    // With room for the worst case, a single deflate call can finish the stream; the buffer is cut
    // to the real size afterwards.
    out.bytes.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.bytes.data();
    stream.avail_out = static_cast<uInt>(out.bytes.size());
    const int result = deflate(&stream, Z_FINISH);
    out.bytes.resize(stream.total_out);
    out.ok = deflateEnd(&stream) == Z_OK && result == Z_STREAM_END;
    return out;
}

std::vector<Deflated> DeflateAll(const std::vector<const Package::Entry*>& entries) {
    std::vector<Deflated> results(entries.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The shared counter hands each index to exactly one thread, and results has its full size
        // beforehand, so threads write to separate elements without a lock.
        for (size_t i = next++; i < entries.size(); i = next++) results[i] = Deflate(entries[i]->bytes);
    };
    // The hardware count may be 0 when unknown, hence the lower bound. The calling thread works
    // too, so a count of 8 starts 7 more.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    return results;
}

}  // namespace

bool WriteZipArchive(const std::string& path, const std::vector<const Package::Entry*>& entries, std::string* error) {
    for (const Package::Entry* entry : entries) {
        // Must come before deflating, since sizes are cast to 32-bit types from there on.
        if (entry->bytes.size() > 0xFFFFFFFFu) {
            *error = "\"" + entry->name + "\" is too large for the package";
            return false;
        }
    }
    const std::vector<Deflated> deflated = DeflateAll(entries);

    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        *error = "cannot create " + path;
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < entries.size() && ok; ++i) {
        const Package::Entry& entry = *entries[i];
        if (!deflated[i].ok) {
            *error = "cannot deflate \"" + entry.name + "\"";
            ok = false;
            break;
        }
        zip_fileinfo info{};
        info.dosDate = kEntryDosTime;
        // Raw: the data is deflated already; minizip only frames it.
        ok = zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_BEST_COMPRESSION, 1) == ZIP_OK &&
             zipWriteInFileInZip(zip, deflated[i].bytes.data(), static_cast<unsigned>(deflated[i].bytes.size())) ==
                 ZIP_OK &&
             zipCloseFileInZipRaw(zip, static_cast<uLong>(entry.bytes.size()), deflated[i].crc) == ZIP_OK;
        if (!ok) *error = "cannot write \"" + entry.name + "\" into " + path;
    }
    // Closing comes first in the condition so that it also happens after a failed entry, releasing
    // the handle; testing ok second keeps the earlier error message.
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        *error = "cannot finish " + path;
        ok = false;
    }
    return ok;
}

}  // namespace datagen
