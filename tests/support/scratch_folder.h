/*
 * The constructor clears and creates the folder, the methods build paths in it or read files back,
 * and the destructor deletes it with all it holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh, empty folder under the test temp folder, named after the running test and removed
// again at the end of it.
class ScratchFolder {
public:
    ScratchFolder() {
        // Null outside a running test, so the object must be created within one.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("glimmer_") + test->test_suite_name() + "_" + test->name();
        // Parameterized tests have '/' in their names, which would otherwise make nested folders.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        // Clears what a run that ended before its destructor left behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    bool IsEmpty() const { return std::filesystem::is_empty(path_); }

    static bool Exists(const std::string& file) { return std::filesystem::exists(file); }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};
