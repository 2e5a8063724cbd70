#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/resources/resource_loader.h"

// What Release answers when the cache holds no such entry.
constexpr Result kNotCached = 1;

// Maps names to loaded objects over a loader. The first request of a name loads it and later
// requests get the same object; objects stay until they are released by name or pointer or all
// at once, and the cache frees them through its loader. Names are compared exactly, letter case
// included.
//
// A name whose load failed is refused from then on, also after ReleaseAll: a file that was
// missing once is not looked for again for the rest of the run (the game empties its image cache
// whenever the display size changes, and a missing file would otherwise cost a search every time).
//
// One lock guards every lookup, load and release, so a load through a cache never runs beside
// another operation on the same cache. It is recursive, like the system's critical sections, so
// a loader may itself use the cache it loads for.
template <typename T>
class ResourceCache {
public:
    static constexpr int kDefaultGrowBy = 32;  // reallocation stays rare with many entries

    // Without a loader every operation fails with kNullPointer until SetLoader gives it one.
    explicit ResourceCache(ResourceLoader<T>* loader = nullptr, int growBy = kDefaultGrowBy) : loader_(loader) {
        objects_.SetGrowBy(growBy);
        names_.SetGrowBy(growBy);
        failedNames_.SetGrowBy(1);
    }
    ~ResourceCache() { ReleaseAll(); }
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    void SetLoader(ResourceLoader<T>* loader) {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        generation_.fetch_add(1, std::memory_order_acq_rel);  // Find answers differently now
        loader_ = loader;
    }

    // kAlreadyPresent (1) with the cached object, kOk (0) after a fresh load, or a failure with
    // *out null: kNullPointer without a loader, kFail for a name that failed before or a loader
    // that delivered nothing, kOutOfMemory when the entry cannot be stored, else the loader's
    // failure, which also marks the name as failed. out may be null.
    Result Get(const String& name, T** out, const char* packagePath) {
        if (out != nullptr) *out = nullptr;
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (loader_ == nullptr) return kNullPointer;
        if (T* cached = Lookup(name)) {
            if (out != nullptr) *out = cached;
            return kAlreadyPresent;
        }
        if (failedNames_.IndexOf(name) >= 0) return kFail;

        T* object = nullptr;
        const Result loaded = loader_->Load(name, &object, packagePath);
        if (Failed(loaded)) {
            failedNames_.Add(name);
            return loaded;
        }
        if (object == nullptr) return kFail;
        if (!names_.Add(name)) {
            loader_->Free(name, object);
            return kOutOfMemory;
        }
        if (!objects_.Add(object)) {
            names_.RemoveAt(names_.Count() - 1);
            loader_->Free(name, object);
            return kOutOfMemory;
        }
        index_[name.c_str()] = object;
        if (out != nullptr) *out = object;
        return kOk;
    }

    // The cached object of that name, or null (also without a loader).
    T* Find(const String& name) {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (loader_ == nullptr) return nullptr;
        return Lookup(name);
    }

    // Counts the releases: an object had from the cache stays valid while this number is the same,
    // so a holder may keep the pointer instead of looking the name up on every use.
    uint32_t Generation() const { return generation_.load(std::memory_order_acquire); }

    int GetCount() {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        return objects_.Count();
    }

    // The index-th cached object in load order, or null.
    T* GetAt(int index) {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        T* const* slot = objects_.At(index);
        return slot != nullptr ? *slot : nullptr;
    }

    // Calls visit(name, object) for every cached entry, in cache order, under the lock. The
    // visitor must not get, release or empty entries of this cache.
    template <typename Visit>
    void ForEach(Visit visit) {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        for (int i = 0; i < objects_.Count(); ++i) visit(names_[i], objects_[i]);
    }

    // Frees the entry that holds object or, when object is null, the entry of that name; the
    // others keep their order. kOk, kNotCached when there is no such entry, kNullPointer without
    // a loader.
    Result Release(const String& name, T* object) {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (loader_ == nullptr) return kNullPointer;
        const int index = object != nullptr ? objects_.IndexOf(object) : names_.IndexOf(name);
        if (index < 0) return kNotCached;
        generation_.fetch_add(1, std::memory_order_acq_rel);
        index_.erase(names_[index].c_str());
        loader_->Free(names_[index], objects_[index]);
        objects_.RemoveAt(index);
        names_.RemoveAt(index);
        return kOk;
    }

    // Frees every object in index order and empties the cache; failed names stay refused.
    Result ReleaseAll() {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (loader_ == nullptr) return kNullPointer;
        generation_.fetch_add(1, std::memory_order_acq_rel);
        for (int i = 0; i < objects_.Count(); ++i) loader_->Free(names_[i], objects_[i]);
        objects_.Free();
        names_.Free();
        index_.clear();
        return kOk;
    }

    // Tests: ReleaseAll, and the failed names are forgotten too.
    void ResetForTesting() {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        ReleaseAll();
        failedNames_.Free();
    }

private:
    // The cached object of that name, or null; the lock is held.
    T* Lookup(const String& name) const {
        const auto found = index_.find(std::string_view(name.c_str()));
        return found != index_.end() ? found->second : nullptr;
    }

    ResourceLoader<T>* loader_;
    Array<T*> objects_;  // parallel to names_: entry i of one belongs to entry i of the other
    Array<String> names_;
    Array<String> failedNames_;
    // The same entries by name: the game asks for images by name many times a frame.
    struct NameHash {
        using is_transparent = void;  // looked up by string_view, without a copy of the name
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, T*, NameHash, std::equal_to<>> index_;
    std::recursive_mutex lock_;
    std::atomic<uint32_t> generation_{1};  // 0 never occurs: holders use it for "not checked"
};
