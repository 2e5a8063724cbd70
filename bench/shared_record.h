#pragma once

// A record shared between a benchmark and the game it runs: a small file in the run's folder,
// mapped by both, that a preloaded meter in the game counts into and the benchmark reads. The
// record's fields are lock-free atomics, so neither side needs more than the mapping.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <new>

namespace shared_record {

// The game's side: maps the record the benchmark made at `path`; null when there is none.
template <typename Record>
Record* MapExisting(const char* path) {
    if (path == nullptr) return nullptr;
    const int file = open(path, O_RDWR | O_CLOEXEC);
    if (file < 0) return nullptr;
    void* mapped = mmap(nullptr, sizeof(Record), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    return mapped != MAP_FAILED ? static_cast<Record*>(mapped) : nullptr;
}

// The benchmark's side: makes the file afresh with a zeroed record and keeps it mapped.
template <typename Record>
class File {
public:
    explicit File(const std::filesystem::path& path) : path_(path) {
        const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0) return;
        if (ftruncate(descriptor, sizeof(Record)) == 0) {
            void* mapped = mmap(nullptr, sizeof(Record), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
            if (mapped != MAP_FAILED) record_ = new (mapped) Record;
        }
        close(descriptor);
    }
    ~File() {
        if (record_ != nullptr) munmap(record_, sizeof(Record));
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open() const { return record_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }
    // Null when the file could not be made.
    const Record* Get() const { return record_; }

private:
    std::filesystem::path path_;
    Record* record_ = nullptr;
};

}  // namespace shared_record
