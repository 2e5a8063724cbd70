// The sampled checksum that the generator writes into the build and the game checks its package by.
#include "engine/files/sampled_checksum.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tests/support/reference_checksum.h"
#include "tests/support/scratch_folder.h"

namespace {

// Bytes from the program's generator, so that no two samples of a file look alike.
std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
    SeedRandom(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(Random());
    return bytes;
}

class SampledChecksumTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string path = folder.File("file.bin");

    void TearDown() override { ResetRandom(); }  // as the next test expects it

    void Write(const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    uint32_t ChecksumOf(const std::vector<uint8_t>& bytes) {
        Write(bytes);
        uint32_t checksum = 0;
        uint64_t size = 0;
        EXPECT_EQ(ComputeFileSampledChecksum(path, &checksum, &size), kOk);
        EXPECT_EQ(size, bytes.size());
        return checksum;
    }
};

TEST_F(SampledChecksumTest, AgreesWithAReferenceWrittenFromTheDescription) {
    // Around the edges of the first and second sample and of the first skipped stretch.
    for (size_t size : {0u, 1u, 1023u, 1024u, 1025u, 11263u, 11264u, 11265u, 12287u, 12288u, 12289u, 100000u}) {
        SCOPED_TRACE(size);
        const uint32_t checksum = ChecksumOf(Noise(size, static_cast<uint32_t>(size)));
        uint32_t expected = 0;
        ASSERT_TRUE(reference::SampledChecksumOfFile(path, &expected));
        EXPECT_EQ(checksum, expected);
    }
}

TEST_F(SampledChecksumTest, OnlyTheSampledBytesCount) {
    const std::vector<uint8_t> original = Noise(30000, 7);
    const uint32_t checksum = ChecksumOf(original);
    for (size_t at : {0u, 1023u, 11264u, 22528u + 1023u}) {
        std::vector<uint8_t> changed = original;
        changed[at] ^= 1;
        EXPECT_NE(ChecksumOf(changed), checksum) << at;
    }
    for (size_t at : {1024u, 11263u, 12288u, 22527u}) {
        std::vector<uint8_t> changed = original;
        changed[at] ^= 1;
        EXPECT_EQ(ChecksumOf(changed), checksum) << at;
    }
}

TEST_F(SampledChecksumTest, FailuresLeaveTheOutputsAndSayWhyInErrno) {
    uint32_t checksum = 7;
    uint64_t size = 9;
    errno = EINTR;
    EXPECT_EQ(ComputeFileSampledChecksum("", &checksum, &size), kInvalidArgument);
    EXPECT_EQ(errno, 0);  // cleared: nothing went wrong in the system
    Write({1, 2, 3});
    EXPECT_EQ(ComputeFileSampledChecksum(path, nullptr, &size), kInvalidArgument);
    EXPECT_EQ(ComputeFileSampledChecksum(path, &checksum, nullptr), kInvalidArgument);
    EXPECT_EQ(ComputeFileSampledChecksum(folder.File("none.bin"), &checksum, &size), kFail);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(checksum, 7u);
    EXPECT_EQ(size, 9u);
}

}  // namespace
