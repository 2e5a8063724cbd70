// The data-package check: CRC-32/MPEG-2 over 1 KB of every 11 KB, retried before the package is
// called corrupt, and the size checked after the checksum.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/data_package_constants.h"
#include "engine/core/crc32_mpeg2.h"
#include "engine/system/clock.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/paths.h"
#include "engine/system/service.h"
#include "tests/support/scratch_folder.h"

namespace {

// The tests write a patterned file into a scratch folder, work out its sampled checksum on their
// own and pass both to the package check. They then look at the returned result, the fatal error
// text and the quit flag in the global app, and the waits recorded by a manual clock. Damage to
// single bytes, a changed length and a missing file each lead to their own outcome. The last test
// runs the check on the generated package, if there is one.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131u + (i >> 8) * 7u) & 0xFF);
    return bytes;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sampled checksum as the build computes it, from the blocks at 0, 11264, 22528...
uint32_t SampledChecksum(const std::vector<uint8_t>& bytes) {
    // The register starts as all ones and is carried from block to block, so the samples count as
    // one continuous stream.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t start = 0; start < bytes.size(); start += 11264) {
        // The last block may be short: a file of 22600 bytes would give only 72 from the block at
        // 22528.
        const size_t n = std::min<size_t>(1024, bytes.size() - start);
        crc = UpdateCrc32Mpeg2(crc, bytes.data() + start, static_cast<uint32_t>(n));
    }
    return crc;
}

class DataPackageTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    sys::ManualClock clock;
    // Members are built in order, so the clock has to be declared before the service that takes
    // it, just as the folder comes before the path.
    sys::ScopedService<sys::Clock> clockService{clock};
    std::string path = folder.File("demo.zip");

    void SetUp() override {
        // The app outlives each test, so an error or quit request left by an earlier one would be
        // mistaken for this one's.
        app.SetFatalError(nullptr);
        app.quitPending = 0;
    }
};

TEST_F(DataPackageTest, AcceptsAPackageThatMatches) {
    const std::vector<uint8_t> bytes = Pattern(40000);
    Write(path, bytes);
    EXPECT_EQ(VerifyDataPackageFile(path.c_str(), 40000, SampledChecksum(bytes)), kOk);
    EXPECT_TRUE(app.fatalError.IsEmpty());
    EXPECT_EQ(app.quitPending, 0);
    // A match on the first try must not wait at all.
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(DataPackageTest, OnlyTheSampledKilobytesCount) {
    const std::vector<uint8_t> original = Pattern(40000);
    const uint32_t expected = SampledChecksum(original);
    // Samples cover 0..1023, 11264..12287, 22528..23551 and 33792..34815. The cases sit on both
    // sides of the borders, and 30000 falls in the gap before the last block.
    const struct {
        size_t offset;
        bool accepted;
    } cases[] = {{0, false},     {1023, false},        {1024, true}, {11263, true},
                 {11264, false}, {33792 + 500, false}, {30000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.offset));
        // All cases share one fixture, so the app state and the recorded waits are cleared by hand
        // for each.
        SetUp();
        clock.sleeps.clear();
        std::vector<uint8_t> bytes = original;
        // XOR with a non-zero value always changes the byte, and the length stays 40000, so only
        // the checksum can reject the file.
        bytes[c.offset] ^= 0x5A;
        Write(path, bytes);
        const Result result = VerifyDataPackageFile(path.c_str(), 40000, expected);
        if (c.accepted) {
            EXPECT_EQ(result, kOk);
        } else {
            EXPECT_TRUE(Failed(result));
            EXPECT_STREQ(app.fatalError.c_str(), "Data file is corrupt, please reset or re-install.");
            EXPECT_EQ(app.quitPending, 1);
            // Ten more tries, 100 ms apart, before it gives up.
            EXPECT_EQ(clock.sleeps, std::vector<uint32_t>(10, 100));
        }
    }
}

TEST_F(DataPackageTest, WrongSizeWithTheRightChecksumIsCalledCorrupt) {
    std::vector<uint8_t> bytes = Pattern(5000);
    // Taken before the file grows. Both lengths have a single sample, 0..1023, so the checksum
    // still matches and only the size can fail.
    const uint32_t expected = SampledChecksum(bytes);
    bytes.resize(5100);  // the added bytes lie outside every sampled kilobyte
    Write(path, bytes);
    EXPECT_TRUE(Failed(VerifyDataPackageFile(path.c_str(), 5000, expected)));
    EXPECT_STREQ(app.fatalError.c_str(), "Data size is corrupt, please reset or re-install.");
    EXPECT_EQ(app.quitPending, 1);
}

TEST_F(DataPackageTest, MissingPackageIsAnAccessError) {
    EXPECT_EQ(VerifyDataPackageFile(folder.File("none.zip").c_str(), 1, 1), kFail);
    // Finding the text at position 0 checks the start only, since the system error number that
    // follows may vary.
    EXPECT_EQ(app.fatalError.Find("Error accessing data file 0x80004005 last error "), 0);
    EXPECT_EQ(app.quitPending, 1);
    // Clears the first failure, so the message checked next can only come from the null path.
    SetUp();
    EXPECT_EQ(VerifyDataPackageFile(nullptr, 1, 1), kInvalidArgument);
    EXPECT_STREQ(app.fatalError.c_str(), "Error accessing data file 0x80070057 last error 0.");
}

TEST_F(DataPackageTest, TheBuiltPackageMatchesTheBuildConstants) {
    // The test programs live in tests/ under the program folder, beside which the package is built.
    const std::string built = (std::filesystem::path(sys::ProgramFolder()) / ".." / "demo.zip").string();
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "no generated package at " << built;
    uint32_t checksum = 0, size = 0;
    // Must succeed before the comparisons, which would otherwise run on the zeros set above.
    ASSERT_EQ(ComputeSampledChecksum(built.c_str(), &checksum, &size), kOk);
    EXPECT_EQ(size, kDataPackageSize);
    EXPECT_EQ(checksum, kDataPackageChecksum);
    EXPECT_EQ(VerifyDataPackageFile(built.c_str(), kDataPackageSize, kDataPackageChecksum), kOk);
}

}  // namespace
