/*
 * Checks that objects saved through an Archive load back to the same bytes, and that cut or
 * hostile input, refused writes and lack of memory end in the expected results. A Probe runs a
 * body chosen by the test, and that one body serves measuring, saving and loading, so the order of
 * its transfers is the byte layout. Save measures first and then writes into a buffer of just that
 * size. Tests about cursor, remaining and count set up an Archive by hand, and the file tests work
 * in a scratch folder.
 */
#include "engine/core/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/core/alloc_failure.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The first failure, or the sum of the transfers (braced lists are evaluated left to right).
int32_t Total(std::initializer_list<int32_t> results) {
    // The transfers have already run when this loop starts, so those after a failed one were
    // attempted too; {4, -1, 5} still gives -1. A body that must stop at a failure has to test
    // results itself.
    int32_t total = 0;
    for (int32_t r : results) {
        if (r < 0) return r;
        total += r;
    }
    return total;
}

// An object of every field kind whose Serialize the test chooses.
class Probe : public Serializable {
public:
    using Body = std::function<int32_t(Archive&, Probe&)>;
    explicit Probe(Body body) : body_(std::move(body)) {}
    // The size is ignored: the bounds come from the archive's own remaining count, which is what
    // these tests are about.
    int32_t Serialize(Archive& archive, uint32_t /*size*/) override { return body_(archive, *this); }

    // The fields start at zero so that a load which stores nothing saves different bytes from the
    // ones expected.
    uint8_t u8 = 0;
    bool flag = false;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    float f = 0;
    int64_t i64 = 0;
    String text;
    Array<int32_t> ints;

private:
    Body body_;
};

// The shape of the game's files: a version, a name, a key list, a flag.
int32_t RecordBody(Archive& a, Probe& p) {
    // The layout is positional, without tags: moving a transfer here changes the bytes and breaks
    // the sizes that the tests spell out.
    return Total({a.TransferValue(p.u32), a.TransferString(p.text), a.TransferIntArray(p.ints), a.TransferValue(p.u8)});
}

// Takes 21 bytes: 4 for the version, 4 for "Zoe" and its zero, 4 for the count, 8 for two values
// and 1 for the flag. The file tests rely on that number.
Probe MakeRecord() {
    Probe record(RecordBody);
    record.u32 = 3;
    record.text = "Zoe";
    record.ints.Add(65);
    record.ints.Add(-2);
    record.u8 = 1;
    return record;
}

Bytes Save(Probe& probe) {
    const int32_t size = probe.GetSerializedSize();
    // A body that transfers more while writing than it did while measuring has no room left and
    // fails the expectation below.
    Bytes bytes(size);
    EXPECT_EQ(probe.SerializeBuffer(bytes.data(), size, false), size);
    return bytes;
}

TEST(Archive, EveryValueKindRoundTripsInItsDocumentedLayout) {
    // The bytes are written out by hand, lowest byte first: 0x12345678 is 78 56 34 12, and 1.5f,
    // whose bits are 0x3FC00000, is 00 00 C0 3F. Comparing with them catches a layout change that
    // saving and loading would share.
    struct Case {
        const char* what;
        std::function<void(Probe&)> set;
        Probe::Body transfer;
        Bytes bytes;
    } cases[] = {
        {"u8", [](Probe& p) { p.u8 = 0xAB; }, [](Archive& a, Probe& p) { return a.TransferValue(p.u8); }, {0xAB}},
        {"bool", [](Probe& p) { p.flag = true; }, [](Archive& a, Probe& p) { return a.TransferValue(p.flag); }, {1}},
        {"i32",
         [](Probe& p) { p.i32 = -2; },
         [](Archive& a, Probe& p) { return a.TransferValue(p.i32); },
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"u32",
         [](Probe& p) { p.u32 = 0x12345678; },
         [](Archive& a, Probe& p) { return a.TransferValue(p.u32); },
         {0x78, 0x56, 0x34, 0x12}},
        {"float",
         [](Probe& p) { p.f = 1.5f; },
         [](Archive& a, Probe& p) { return a.TransferValue(p.f); },
         {0x00, 0x00, 0xC0, 0x3F}},
        {"i64",
         [](Probe& p) { p.i64 = 0x0102030405060708; },
         [](Archive& a, Probe& p) { return a.TransferValue(p.i64); },
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"string",
         [](Probe& p) { p.text = "save"; },
         [](Archive& a, Probe& p) { return a.TransferString(p.text); },
         {0x73, 0x61, 0x76, 0x65, 0x00}},
        {"high characters",
         [](Probe& p) { p.text = "\xE9\xFF"; },
         [](Archive& a, Probe& p) { return a.TransferString(p.text); },
         {0xE9, 0xFF, 0x00}},
        {"empty string", [](Probe&) {}, [](Archive& a, Probe& p) { return a.TransferString(p.text); }, {0x00}},
        {"int array",
         [](Probe& p) {
             // An array is a four-byte count followed by four bytes per value, so two values take
             // 12 bytes.
             p.ints.Add(7);
             p.ints.Add(-1);
         },
         [](Archive& a, Probe& p) { return a.TransferIntArray(p.ints); },
         {2, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"empty int array",
         [](Probe&) {},
         [](Archive& a, Probe& p) { return a.TransferIntArray(p.ints); },
         {0, 0, 0, 0}},
        {"record", [](Probe& p) { p = MakeRecord(); }, RecordBody, {3, 0,  0, 0, 'Z', 'o',  'e',  0,    2,    0, 0,
                                                                    0, 65, 0, 0, 0,   0xFE, 0xFF, 0xFF, 0xFF, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe saver(c.transfer);
        // The record case assigns a whole Probe, its body included. That works because its body is
        // the same RecordBody as the case's transfer.
        c.set(saver);
        const Bytes saved = Save(saver);
        EXPECT_EQ(saved, c.bytes);

        Probe loader(c.transfer);
        Bytes input = saved;
        EXPECT_EQ(loader.SerializeBuffer(input.data(), static_cast<uint32_t>(input.size()), true),
                  static_cast<int32_t>(input.size()));
        EXPECT_EQ(Save(loader), saved);  // what was loaded saves to the same bytes
    }
}

TEST(Archive, MeasuringCountsWithoutNeedingABuffer) {
    Probe probe([](Archive& a, Probe& p) {
        return Total({a.TransferValue(p.u32), a.TransferString(p.text), a.TransferValue(p.u8)});
    });
    probe.text = "ab";
    // 4 for the integer, 3 for "ab" with its zero, and 1 for the byte.
    EXPECT_EQ(probe.GetSerializedSize(), 8);

    // A failed measurement comes out as 0, not as a negative result, so a size of 0 does not tell
    // a failure from an object without content.
    Probe failing([](Archive&, Probe&) { return -1; });
    EXPECT_EQ(failing.GetSerializedSize(), 0);
    Serializable base;
    EXPECT_EQ(base.GetSerializedSize(), 0);
    uint8_t byte = 0;
    EXPECT_EQ(base.SerializeBuffer(&byte, 1, true), kArchiveSerializeFailed);
}

TEST(Archive, TransferPastTheEndMovesNothing) {
    uint8_t buffer[6] = {1, 2, 3, 4, 5, 6};
    Archive archive;
    archive.isLoading = true;
    archive.cursor = buffer;
    archive.remaining = sizeof buffer;
    uint32_t value = 0;
    EXPECT_EQ(archive.Transfer(&value, 4), 4);
    // The pattern would show a partial copy: two bytes are left, and a transfer of eight must not
    // take even those.
    uint64_t wide = 0xAAAAAAAAAAAAAAAA;
    EXPECT_EQ(archive.Transfer(&wide, 8), -1);
    EXPECT_EQ(wide, 0xAAAAAAAAAAAAAAAAu);
    EXPECT_EQ(archive.cursor, buffer + 4);
    EXPECT_EQ(archive.remaining, 2u);
    EXPECT_EQ(archive.count, 4u);

    // Counting never runs out of buffer, but the count stays a valid positive size.
    Archive measure;
    measure.countOnly = true;
    // Counting copies nothing, so a null pointer is fine here. The first call brings the count to
    // the largest int32_t; one byte more could not be returned as a positive size and is refused
    // without changing the count.
    EXPECT_EQ(measure.Transfer(nullptr, 0x7FFFFFFF), 0x7FFFFFFF);
    EXPECT_EQ(measure.Transfer(nullptr, 1), -1);
    EXPECT_EQ(measure.count, 0x7FFFFFFFu);
}

TEST(Archive, StoredBoolByteOtherThanZeroOrOneLoadsAsTrue) {
    Probe probe([](Archive& a, Probe& p) { return Total({a.TransferValue(p.flag), a.TransferValue(p.u8)}); });
    // The second byte shows that the flag took exactly one byte from the input.
    Bytes input = {0x02, 0x09};
    EXPECT_EQ(probe.SerializeBuffer(input.data(), 2, true), 2);
    EXPECT_TRUE(probe.flag);
    // The flag is saved as 1, so the saved bytes differ from those loaded.
    EXPECT_EQ(Save(probe), (Bytes{0x01, 0x09}));
}

TEST(Archive, TruncatedInputFailsAtEveryLength) {
    Probe record = MakeRecord();
    const Bytes whole = Save(record);
    // The cuts fall inside all four fields: length 6 ends after "Zo" with no terminator, and
    // length 20 lacks just the flag. At length 0 the vector's data pointer may be null, which must
    // fail in the same way.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        Bytes input(whole.begin(), whole.begin() + length);
        Probe loader(RecordBody);
        EXPECT_EQ(loader.SerializeBuffer(input.data(), static_cast<uint32_t>(length), true), kArchiveSerializeFailed);
    }
}

TEST(Archive, StringThatRunsOutKeepsTheCharactersReadSoFar) {
    Bytes input = {'a', 'b', 'c'};
    Archive archive;
    archive.isLoading = true;
    archive.cursor = input.data();
    archive.remaining = 3;
    String s = "old";
    EXPECT_EQ(archive.TransferString(s), -1);
    // The old text is gone although the call failed, and the three characters taken are counted.
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(archive.count, 3u);

    // A damaged file of nothing but characters is one string, taken in one piece.
    Bytes run(8 << 20, 'x');
    // A fresh archive clears the count, which would otherwise carry over from the string before.
    archive = Archive();
    archive.isLoading = true;
    archive.cursor = run.data();
    archive.remaining = static_cast<uint32_t>(run.size());
    EXPECT_EQ(archive.TransferString(s), -1);
    EXPECT_EQ(s.Length(), run.size());
    run.back() = 0;
    archive = Archive();
    archive.isLoading = true;
    archive.cursor = run.data();
    archive.remaining = static_cast<uint32_t>(run.size());
    // The result includes the terminating zero and the length does not: 8388608 bytes give 8388607
    // characters.
    EXPECT_EQ(archive.TransferString(s), static_cast<int32_t>(run.size()));
    EXPECT_EQ(s.Length(), run.size() - 1);
}

// Counts come from files; they are checked against the bytes that are there before anything is
// allocated for them.
TEST(Archive, HostileArrayCountsFailWithoutHugeAllocations) {
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t result;
        std::vector<int32_t> values;
    } cases[] = {
        {"count of 2^31 - 1 over two values",
         {0xFF, 0xFF, 0xFF, 0x7F, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         -1,
         {7, -1}},
        {"count of 3 over two values and a half", {3, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 9}, -1, {7, 8}},
        {"negative count", {0xFB, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}, -1, {}},
        {"count without values", {0x00, 0x00, 0x00, 0x40}, -1, {}},
        {"count cut short", {2, 0}, -1, {}},
        {"zero count", {0, 0, 0, 0}, 4, {}},
    };
    // The counts are chosen to break careless size arithmetic: 0x40000000 values of four bytes
    // make 2^32 bytes, which wraps to 0 in 32 bits, and FB FF FF FF is -5. Values that are present
    // in full are kept even when the result is -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes input = c.bytes;
        Archive archive;
        archive.isLoading = true;
        archive.cursor = input.data();
        archive.remaining = static_cast<uint32_t>(input.size());
        Array<int32_t> values;
        values.Add(99);  // whatever was there goes
        EXPECT_EQ(archive.TransferIntArray(values), c.result);
        EXPECT_EQ(std::vector<int32_t>(values.begin(), values.end()), c.values);
        // Where no value is expected the capacity must be 0, so even the slot that held 99 has to
        // be given up.
        EXPECT_LE(values.Capacity(), static_cast<int>(c.values.size()));
    }
}

class ArchiveFileTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    // Built from folder_, which must therefore be declared first.
    std::string path_ = folder_.File("settings.dat");
};

TEST_F(ArchiveFileTest, SavesAndLoadsWholeObjects) {
    Probe record = MakeRecord();
    EXPECT_EQ(record.SaveToFile(path_.c_str()), 21);
    EXPECT_EQ(ScratchFolder::Read(path_).size(), 21u);
    Probe loaded(RecordBody);
    EXPECT_EQ(loaded.LoadFromFile(path_.c_str()), 21);
    EXPECT_EQ(Save(loaded), Save(record));

    // The name now takes 26 bytes with its zero instead of 4, hence 21 + 22 = 43. The same target
    // is loaded again, so its earlier name must be replaced.
    record.text = "A longer name than before";
    EXPECT_EQ(record.SaveToFile(path_.c_str()), 43);
    EXPECT_EQ(loaded.LoadFromFile(path_.c_str()), 43);
    EXPECT_STREQ(loaded.text.c_str(), "A longer name than before");
}

TEST_F(ArchiveFileTest, LoadFailuresHaveTheirOwnResults) {
    Probe loader(RecordBody);
    EXPECT_EQ(loader.LoadFromFile(folder_.File("missing.dat").c_str()), kArchiveCannotOpen);
    EXPECT_EQ(loader.LoadFromFile(folder_.Path().c_str()), kArchiveCannotOpen);  // a folder
    EXPECT_EQ(loader.LoadFromFile(nullptr), kArchiveCannotOpen);

    // An empty file can be opened but gives the read result, not the serialize failure that an
    // empty buffer gives.
    std::ofstream(path_, std::ios::binary).close();
    EXPECT_EQ(loader.LoadFromFile(path_.c_str()), kArchiveCannotReadWrite);  // empty

    Probe record = MakeRecord();
    Bytes bytes = Save(record);
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // load begins.
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1);
    EXPECT_EQ(loader.LoadFromFile(path_.c_str()), kArchiveSerializeFailed);  // one byte short

    std::filesystem::resize_file(path_, Serializable::kMaxFileSize + 1);  // sparse: costs no disk
    EXPECT_EQ(loader.LoadFromFile(path_.c_str()), kArchiveCannotReadWrite);
}

// The old file survives every failure of a save, whole, and no temporary file is left beside it.
TEST_F(ArchiveFileTest, FailedSaveLeavesTheOldFile) {
    Probe old = MakeRecord();
    ASSERT_EQ(old.SaveToFile(path_.c_str()), 21);
    const std::string oldBytes = ScratchFolder::Read(path_);

    int passes = 0;
    // A save runs the body twice, first to measure and then to write. This one measures 4 bytes
    // and then tries to write 8. The counter is not reset, so the object serves for a single save.
    Probe growsOnSecondPass([&](Archive& a, Probe& p) {
        ++passes;
        int32_t r = a.TransferValue(p.u32);
        if (passes == 2 && r > 0) r = a.TransferValue(p.u32);
        return r;
    });
    Probe failing([](Archive& a, Probe& p) { return Total({a.TransferValue(p.u32), -1}); });
    Probe large(RecordBody);
    // Makes an image of 20010 bytes, far over the limit of 1000 used below. It is filled here,
    // before memory is refused.
    for (int i = 0; i < 5000; ++i) large.ints.Add(i);

    struct Case {
        const char* what;
        std::function<int32_t()> save;
        int32_t result;
    } cases[] = {
        {"disk full halfway",
         [&] {
             // The limit lasts until the lambda returns, so the checks in the loop run without it.
             // If it were not active, the case would prove nothing.
             ScopedFileSizeLimit limit(1000);
             EXPECT_TRUE(limit.Active());
             return large.SaveToFile(path_.c_str());
         },
         kArchiveCannotReadWrite},
        {"the object fails", [&] { return failing.SaveToFile(path_.c_str()); }, kArchiveSerializeFailed},
        {"the object grows between the passes", [&] { return growsOnSecondPass.SaveToFile(path_.c_str()); },
         kArchiveSerializeFailed},
        {"no memory for the image",
         [&] {
             // Refuses nothrow allocations from the first one on; the ordinary new behind the
             // standard containers still works.
             ScopedAllocationFailure noMemory;
             return large.SaveToFile(path_.c_str());
         },
         kArchiveCannotReadWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.save(), c.result);
        EXPECT_EQ(ScratchFolder::Read(path_), oldBytes);
        // One entry means that just the old file is there; the empty braces make the end iterator.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
    }
    EXPECT_EQ(old.SaveToFile(folder_.File("no/such/folder/x.dat").c_str()), kArchiveCannotOpen);
}

}  // namespace
