#include "engine/files/zip_package.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

// A package written by the test itself, and a ZipPackage reading it.
class ZipPackageTest : public ::testing::Test {
protected:
    void Write(const std::vector<ZipItem>& items) { ASSERT_TRUE(WriteZip(path_, items)); }

    // Reads name with a buffer of `capacity` bytes; the bytes read land in `read`.
    Result Read(const char* name, int capacity, int* size = nullptr) {
        buffer_.assign(capacity > 0 ? capacity : 1, 0);
        int got = capacity;
        const Result result = package_.ReadFile(path_.c_str(), name, buffer_.data(), &got);
        if (size != nullptr) *size = got;
        read = Succeeded(result) ? std::string(buffer_.begin(), buffer_.begin() + got) : std::string();
        return result;
    }

    // Rewrites the archive's bytes in place.
    template <typename Change>
    void Damage(Change change) {
        std::string bytes = ReadBinaryFile(path_);
        change(bytes);
        ASSERT_TRUE(WriteBinaryFile(path_, bytes));
    }

    ScratchFolder folder_;
    std::string path_ = folder_.File("demo.zip");
    ZipPackage package_;
    std::vector<uint8_t> buffer_;
    std::string read;
};

TEST_F(ZipPackageTest, FindsNamesExactlyWithBackslashesTurnedIntoSlashes) {
    Write({{"gui/button large.bmp", "button"}, {"sounds/hit.wav", "hit", false}, {"readme", "top"}});
    struct Case {
        const char* name;
        Result result;
        const char* data;
    } cases[] = {
        {"gui\\button large.bmp", kOk, "button"},
        {"gui/button large.bmp", kOk, "button"},
        {"sounds\\hit.wav", kOk, "hit"},  // a stored entry
        {"readme", kOk, "top"},
        {"GUI\\Button Large.bmp", kNotInPackage, ""},  // no case folding
        {"\\readme", kNotInPackage, ""},               // no removal of leading separators
        {"gui\\button", kNotInPackage, ""},
        {"", kNotInPackage, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.name, 64), c.result);
        EXPECT_EQ(read, c.data);
    }
}

TEST_F(ZipPackageTest, AskForABiggerBufferWhenTheEntryDoesNotFit) {
    const std::string data(1000, 'x');
    Write({{"big.bin", data}});
    int size = 0;
    EXPECT_EQ(Read("big.bin", 999, &size), kOutOfMemory);
    EXPECT_EQ(size, 1000);
    EXPECT_EQ(Read("big.bin", 1000, &size), kOk);
    EXPECT_EQ(size, 1000);
    EXPECT_EQ(read, data);
}

TEST_F(ZipPackageTest, NullArgumentsAreRefusedWithoutOpeningTheArchive) {
    Write({{"a", "1"}});
    uint8_t byte = 0;
    int size = 1;
    EXPECT_EQ(package_.ReadFile(nullptr, "a", &byte, &size), kInvalidArgument);
    EXPECT_EQ(package_.ReadFile(path_.c_str(), nullptr, &byte, &size), kInvalidArgument);
    EXPECT_EQ(package_.ReadFile(path_.c_str(), "a", nullptr, &size), kInvalidArgument);
    EXPECT_EQ(package_.ReadFile(path_.c_str(), "a", &byte, nullptr), kInvalidArgument);
    EXPECT_FALSE(package_.IsOpen());
}

TEST_F(ZipPackageTest, NamesOf260CharactersOrMoreAreRefused) {
    const std::string name259(259, 'n');
    const std::string name260(260, 'n');
    Write({{name259, "259"}, {name260, "260"}, {"short", "s"}});
    EXPECT_EQ(Read(name259.c_str(), 16), kOk);
    EXPECT_EQ(read, "259");
    EXPECT_EQ(Read(name260.c_str(), 16), kFail);
    // The entry whose stored name is too long is left out of the directory: minizip would hand it
    // over cut short, and the cut name would be that of another entry.
    EXPECT_EQ(package_.Directory().Count(), 2);
    EXPECT_EQ(Read("short", 16), kOk);
}

TEST_F(ZipPackageTest, DirectoryIsSortedShortestNameFirstThenByteWise) {
    Write({{"b.wav", "b"}, {"aa.wav", "aa"}, {"B.wav", "B"}, {"a", "a"}});
    ASSERT_EQ(Read("a", 4), kOk);
    std::vector<std::string> names;
    for (const ZipEntry& entry : package_.Directory()) names.push_back(entry.name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "B.wav", "b.wav", "aa.wav"}));
    for (const char* name : {"a", "B.wav", "b.wav", "aa.wav"}) {
        EXPECT_NE(package_.FindEntry(name), nullptr) << name;
    }
    EXPECT_EQ(package_.FindEntry("A"), nullptr);
}

TEST_F(ZipPackageTest, EmptyArchiveOpensWithAnEmptyDirectory) {
    Write({});
    // minizip never looks for the end record at the archive's first byte, so an archive of nothing
    // but that record cannot be opened; behind a stub (as in a self-extracting archive) it can.
    EXPECT_EQ(Read("anything", 4), kFail);
    Damage([](std::string& bytes) { bytes.insert(0, "stub"); });
    EXPECT_EQ(Read("anything", 4), kNotInPackage);
    EXPECT_TRUE(package_.IsOpen());
    EXPECT_EQ(package_.Directory().Count(), 0);
}

TEST_F(ZipPackageTest, MissingArchiveStaysClosedAndIsTriedAgainOnTheNextRead) {
    EXPECT_EQ(Read("a", 4), kFail);
    EXPECT_FALSE(package_.IsOpen());
    Write({{"a", "1"}});
    EXPECT_EQ(Read("a", 4), kOk);
    EXPECT_EQ(read, "1");
    EXPECT_TRUE(package_.Path().Equals(path_.c_str()));
}

TEST_F(ZipPackageTest, PathIsIgnoredOnceOpen) {
    Write({{"a", "1"}});
    ASSERT_EQ(Read("a", 4), kOk);
    uint8_t byte = 0;
    int size = 1;
    EXPECT_EQ(package_.ReadFile("/no/such/package.zip", "a", &byte, &size), kOk);
    EXPECT_EQ(byte, '1');
}

TEST_F(ZipPackageTest, DamagedDirectoryLeavesNoHalfOpenPackage) {
    Write({{"first", "1"}, {"second", "2"}, {"third", "3"}});
    Damage([](std::string& bytes) {
        ZipLayout second;
        ASSERT_TRUE(FindZipEntry(bytes, "second", second));
        bytes[second.centralHeader + 2] = 'X';  // its record no longer starts "PK\1\2"
    });
    EXPECT_EQ(Read("first", 4), kFail);
    EXPECT_FALSE(package_.IsOpen());
    EXPECT_EQ(package_.Directory().Count(), 0);
    EXPECT_EQ(package_.Directory().Capacity(), 0);
    EXPECT_TRUE(package_.Path().IsEmpty());
}

// Every kind of damage to an entry makes its read fail instead of handing damaged bytes on as a
// success; the other entries stay readable.
TEST_F(ZipPackageTest, DamagedEntriesFailToLoad) {
    const std::string text = "The quick brown fox jumps over the lazy dog, again and again and again.";
    struct Case {
        const char* what;
        bool deflate;
        void (*change)(std::string& bytes, const ZipLayout& entry);
    } cases[] = {
        {"stored data flipped", false,
         [](std::string& b, const ZipLayout& e) { b[e.data + 3] = static_cast<char>(b[e.data + 3] ^ 0x20); }},
        {"deflated data flipped", true,
         [](std::string& b, const ZipLayout& e) { b[e.data + 5] = static_cast<char>(b[e.data + 5] ^ 0x55); }},
        {"both CRCs rewritten alike", true,
         [](std::string& b, const ZipLayout& e) {
             Put32(b, e.localHeader + 14, 0x12345678);
             Put32(b, e.centralHeader + 16, 0x12345678);
         }},
        {"central CRC differs from the local one", true,
         [](std::string& b, const ZipLayout& e) { Put32(b, e.centralHeader + 16, 0xDEADBEEF); }},
        {"uncompressed size larger than the data", true,
         [](std::string& b, const ZipLayout& e) {
             Put32(b, e.localHeader + 22, 200);
             Put32(b, e.centralHeader + 24, 200);
         }},
        {"stored sizes disagree", false,
         [](std::string& b, const ZipLayout& e) {
             Put32(b, e.localHeader + 22, 80);
             Put32(b, e.centralHeader + 24, 80);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write({{"victim.txt", text, c.deflate}, {"intact.txt", "fine"}});
        Damage([&](std::string& bytes) {
            ZipLayout entry;
            ASSERT_TRUE(FindZipEntry(bytes, "victim.txt", entry));
            c.change(bytes, entry);
        });
        package_.Close();
        EXPECT_EQ(Read("victim.txt", 4096), kFail);
        EXPECT_EQ(Read("intact.txt", 4096), kOk);
        EXPECT_EQ(read, "fine");
    }
}

// A hostile directory must not make the caller allocate what it claims: the size would come back
// with kOutOfMemory and the file system would grow its buffer to it.
TEST_F(ZipPackageTest, ImpossibleEntrySizesAreRefusedBeforeAnyoneAllocates) {
    struct Case {
        const char* what;
        bool deflate;
        unsigned compressed;  // 0: as written
        unsigned uncompressed;
    } cases[] = {
        {"two gigabytes", true, 0, 0x7FFFFFFF},
        {"just over the cap", false, 0, static_cast<unsigned>(ZipPackage::kMaxEntrySize + 1)},
        {"more than deflate can expand", true, 0, 5'000'000},
        {"more compressed data than the archive", true, 1'000'000, 2'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write({{"huge.bin", std::string(100, 'z'), c.deflate}});
        Damage([&](std::string& bytes) {
            ZipLayout entry;
            ASSERT_TRUE(FindZipEntry(bytes, "huge.bin", entry));
            Put32(bytes, entry.centralHeader + 24, c.uncompressed);
            Put32(bytes, entry.localHeader + 22, c.uncompressed);
            if (c.compressed != 0) {
                Put32(bytes, entry.centralHeader + 20, c.compressed);
                Put32(bytes, entry.localHeader + 18, c.compressed);
            }
        });
        package_.Close();
        int size = 0;
        EXPECT_EQ(Read("huge.bin", 16, &size), kFail);
        EXPECT_EQ(size, 16);  // untouched: nobody is asked to grow
    }
}

TEST_F(ZipPackageTest, ZeroLengthEntryReadsAsEmpty) {
    Write({{"empty", ""}});
    int size = -1;
    EXPECT_EQ(Read("empty", 4, &size), kOk);
    EXPECT_EQ(size, 0);
}

}  // namespace
