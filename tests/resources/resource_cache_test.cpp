/*
 * Exercises the resource cache with a loader that creates small records and notes each call. Tests
 * steer the loader through its sets, its failure code and its hook, call the cache, and then
 * compare the recorded loads and frees with what the cache should have asked for. The loader also
 * counts the objects it made that have not come back, which exposes leaks.
 */
#include "engine/resources/resource_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads "objects" that are numbered records, remembering every call.
struct Thing {
    // Holds the name the object was loaded under, so that Free can check that the cache hands back
    // the matching pair.
    std::string name;
};

class RecordingLoader final : public ResourceLoader<Thing> {
public:
    std::set<std::string> missing;         // these fail with failure
    std::set<std::string> deliverNothing;  // these succeed without an object
    // It differs from the kFail of a repeated request, so tests can tell the loader's own answer
    // from a remembered refusal.
    Result failure = kNotInPackage;
    std::vector<std::string> loads;
    std::vector<std::string> frees;
    int live = 0;
    // Runs inside Load before the object is created, so it sees the cache in the middle of a
    // request.
    std::function<void()> duringLoad;

    // Both early returns leave *out untouched, so a null that a test gets back was put there by
    // the cache.
    Result Load(const String& name, Thing** out, const char*) override {
        // Recorded before any outcome is decided, so failed attempts count as well.
        loads.push_back(name.c_str());
        if (duringLoad) duringLoad();
        if (missing.count(name.c_str())) return failure;
        if (deliverNothing.count(name.c_str())) return kOk;
        *out = new Thing{name.c_str()};
        ++live;
        return 1;  // a positive success still counts as a fresh load
    }
    Result Free(const String& name, Thing* thing) override {
        if (thing == nullptr) return kOk;
        frees.push_back(name.c_str());
        EXPECT_EQ(thing->name, name.c_str());
        delete thing;
        --live;
        return kOk;
    }
};

class ResourceCacheTest : public ::testing::Test {
protected:
    Thing* Get(const char* name, Result expected) {
        Thing* out = reinterpret_cast<Thing*>(&loader_);  // must be overwritten
        EXPECT_EQ(cache_.Get(name, &out, "demo.zip"), expected) << name;
        return out;
    }

    // Must stay declared before the cache: members are destroyed in reverse, and the cache still
    // calls the loader when it frees what is left.
    RecordingLoader loader_;
    ResourceCache<Thing> cache_{&loader_};
};

TEST_F(ResourceCacheTest, ANameIsLoadedOnceAndSharedAfterwards) {
    // The loader returned 1, yet the cache reports a fresh load as kOk.
    Thing* first = Get("gui\\bolt.bmp", kOk);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Get("gui\\bolt.bmp", kAlreadyPresent), first);
    EXPECT_EQ(cache_.Get("gui\\bolt.bmp", nullptr, "demo.zip"), kAlreadyPresent);
    EXPECT_EQ(cache_.Find("gui\\bolt.bmp"), first);
    // Exact names: letter case makes another entry.
    EXPECT_NE(Get("GUI\\bolt.bmp", kOk), first);
    EXPECT_EQ(loader_.loads, (std::vector<std::string>{"gui\\bolt.bmp", "GUI\\bolt.bmp"}));
    EXPECT_EQ(cache_.GetCount(), 2);
    EXPECT_EQ(cache_.Find("gui\\other.bmp"), nullptr);
}

TEST_F(ResourceCacheTest, AFailedNameIsRefusedForTheRestOfTheRun) {
    loader_.missing = {"missing.bmp"};
    EXPECT_EQ(Get("missing.bmp", kNotInPackage), nullptr);  // the loader's own reason, once
    EXPECT_EQ(Get("missing.bmp", kFail), nullptr);
    Get("present.bmp", kOk);
    EXPECT_EQ(cache_.ReleaseAll(), kOk);
    EXPECT_EQ(Get("missing.bmp", kFail), nullptr);  // emptying the cache does not forgive it
    loader_.missing.clear();
    // The loader could deliver now, but the cache no longer asks it: the list below holds a single
    // attempt for this name.
    EXPECT_EQ(Get("missing.bmp", kFail), nullptr);
    EXPECT_EQ(loader_.loads, (std::vector<std::string>{"missing.bmp", "present.bmp"}));
    EXPECT_EQ(cache_.GetCount(), 0);
}

// Unlike a failed load, a success with a null object is not remembered against the name, so the
// second request reaches the loader and succeeds.
TEST_F(ResourceCacheTest, ASuccessWithoutAnObjectFailsButIsTriedAgain) {
    loader_.deliverNothing = {"hollow.bmp"};
    EXPECT_EQ(Get("hollow.bmp", kFail), nullptr);
    loader_.deliverNothing.clear();
    EXPECT_NE(Get("hollow.bmp", kOk), nullptr);
    EXPECT_EQ(loader_.loads.size(), 2u);
}

TEST_F(ResourceCacheTest, ReleaseFreesOneEntryByPointerOrName) {
    Thing* a = Get("a", kOk);
    Thing* b = Get("b", kOk);
    Thing* c = Get("c", kOk);
    // It has the name of a cached entry but another address, so a release that matched by name
    // would free the wrong object.
    Thing stranger{"a"};
    EXPECT_EQ(cache_.Release("a", &stranger), kNotCached);  // a pointer wins over the name
    EXPECT_EQ(cache_.Release("nothing", nullptr), kNotCached);
    EXPECT_TRUE(loader_.frees.empty());

    // The entry is found by its pointer, and the loader must be given its own name, b, and not the
    // one passed in.
    EXPECT_EQ(cache_.Release("ignored", b), kOk);
    EXPECT_EQ(loader_.frees, (std::vector<std::string>{"b"}));
    // Taking out the middle entry must leave the ones on both sides reachable.
    EXPECT_EQ(cache_.Find("a"), a);
    EXPECT_EQ(cache_.Find("c"), c);
    EXPECT_EQ(cache_.Find("b"), nullptr);
    EXPECT_EQ(cache_.Release("c", nullptr), kOk);
    EXPECT_EQ(cache_.Release("c", nullptr), kNotCached);
    EXPECT_EQ(Get("b", kOk) != nullptr, true);  // a released name loads again
    EXPECT_EQ(cache_.GetCount(), 2);
}

// Holders keep a pointer while the generation stands: loads and lookups leave it, every way an
// object can leave the cache (or a lookup answer differently) moves it on.
TEST_F(ResourceCacheTest, TheGenerationMovesOnWithEveryRelease) {
    const uint32_t start = cache_.Generation();
    EXPECT_NE(start, 0u);
    Get("a.bmp", kOk);
    Get("b.bmp", kOk);
    Get("a.bmp", kAlreadyPresent);
    cache_.Find("b.bmp");
    EXPECT_EQ(cache_.Generation(), start);
    // The order matters: the first two steps remove both entries, so ReleaseAll and SetLoader run
    // on an empty cache and must still move the generation on. Setting the same loader again
    // counts too.
    const std::vector<std::function<void()>> releases = {
        [&] { cache_.Release("a.bmp", nullptr); },
        [&] { cache_.Release("", cache_.Find("b.bmp")); },
        [&] { cache_.ReleaseAll(); },
        [&] { cache_.SetLoader(&loader_); },
    };
    for (size_t i = 0; i < releases.size(); ++i) {
        SCOPED_TRACE(i);
        // Read anew in each round, so every step has to change the value by itself.
        const uint32_t before = cache_.Generation();
        releases[i]();
        EXPECT_NE(cache_.Generation(), before);
    }
    const uint32_t settled = cache_.Generation();
    EXPECT_EQ(cache_.Release("not there", nullptr), kNotCached);
    EXPECT_EQ(cache_.Generation(), settled) << "nothing left the cache";
}

TEST_F(ResourceCacheTest, ReleaseAllFreesEveryEntryInOrder) {
    for (const char* name : {"a", "b", "c", "d"}) Get(name, kOk);
    // The gap left by b must not disturb the order of the rest: a, c and d are still freed as they
    // were loaded.
    cache_.Release("b", nullptr);
    EXPECT_EQ(cache_.ReleaseAll(), kOk);
    EXPECT_EQ(loader_.frees, (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(cache_.GetCount(), 0);
    EXPECT_EQ(loader_.live, 0);
    EXPECT_NE(Get("a", kOk), nullptr);
}

TEST_F(ResourceCacheTest, TheDestructorFreesWhatIsLeft) {
    RecordingLoader loader;
    {
        // The inner block ends the cache while the loader is still alive to be called and
        // examined.
        ResourceCache<Thing> cache(&loader, 4);
        for (int i = 0; i < 9; ++i) cache.Get(std::to_string(i).c_str(), nullptr, "demo.zip");  // past the growth step
        EXPECT_EQ(cache.GetCount(), 9);
    }
    EXPECT_EQ(loader.frees.size(), 9u);
    EXPECT_EQ(loader.live, 0);
}

TEST_F(ResourceCacheTest, WithoutALoaderEveryOperationFails) {
    ResourceCache<Thing> cache;
    Thing* out = reinterpret_cast<Thing*>(&loader_);
    EXPECT_EQ(cache.Get("a", &out, "demo.zip"), kNullPointer);
    // Even a request refused for lack of a loader overwrites the caller's pointer.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Release("a", nullptr), kNullPointer);
    EXPECT_EQ(cache.ReleaseAll(), kNullPointer);
    // Given one later (as the sound manager does), it works.
    RecordingLoader loader;
    cache.SetLoader(&loader);
    EXPECT_EQ(cache.Get("a", &out, "demo.zip"), kOk);
    EXPECT_EQ(cache.Find("a"), out);
    // This loader is declared after the cache and so is destroyed first; the object has to be
    // freed while the loader still exists.
    cache.ReleaseAll();
}

TEST_F(ResourceCacheTest, ALoaderMayUseItsOwnCacheWhileLoading) {
    Get("base", kOk);
    Thing* seen = nullptr;
    // No real count is negative, so a hook that never ran would be noticed.
    int count = -1;
    // The hook refers to locals and stays in the loader after the test body ends. That works
    // because only Load runs it; the cache's final clean-up goes through Free.
    loader_.duringLoad = [&] {
        seen = cache_.Find("base");
        count = cache_.GetCount();
    };
    Get("derived", kOk);
    EXPECT_NE(seen, nullptr);
    // Only base is counted: the object being loaded becomes an entry after Load has returned.
    EXPECT_EQ(count, 1);
}

}  // namespace
