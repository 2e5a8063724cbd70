#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/paths.h"
#include "game/base/virtual_screen.h"
#include "tests/support/zip_builder.h"

// A program folder of the test's own for level packages and saved games: loose files under it, and
// the data package where the game looks for it. The file system starts each test as the game runs
// (zip on, loose files off).
class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/glimmer-levels-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        sys::SetProgramFolderForTesting(folder_ + "/");
        FileSystem::ResetForTesting();
        FileSystem::EnableZipPackages(true);
    }
    void TearDown() override {
        FileSystem::ResetForTesting();
        sys::SetProgramFolderForTesting("");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        if (!zipPath_.empty()) std::filesystem::remove(zipPath_, ignored);
    }

    // A loose file under the program folder; name with '/' separators.
    void WriteLoose(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = std::filesystem::path(folder_) / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteBinaryFile(path.string(), bytes));
    }
    // The data package, wherever the game looks for it (the path is worked out once per run).
    void WriteDataPackage(const std::vector<ZipItem>& items) {
        String path;
        GetDataPackagePath(&path);
        zipPath_ = path.c_str();
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(zipPath_).parent_path(), ignored);
        ASSERT_TRUE(WriteZip(zipPath_, items));
        FileSystem::ResetForTesting();
        FileSystem::EnableZipPackages(true);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
    std::string zipPath_;
    // The file system's retries of a failed read sleep on this clock, not on real time.
    sys::ManualClock clock_;
    sys::ScopedService<sys::Clock> installedClock_{clock_};
};

// Little-endian byte strings, for files laid out by hand.
struct Bytes {
    std::string data;
    Bytes& U8(unsigned v) {
        data.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& U16(unsigned v) { return U8(v).U8(v >> 8); }
    Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& Str(const std::string& s) {
        data += s;
        data.push_back('\0');
        return *this;
    }
    Bytes& Raw(const std::string& s) {
        data += s;
        return *this;
    }
    Bytes& Zeros(size_t n) {
        data.append(n, '\0');
        return *this;
    }
};
