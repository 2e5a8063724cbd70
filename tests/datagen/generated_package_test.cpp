// The package the build generated: its constants, its entries, and the generator's promise to
// make the same bytes on every run.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_package_constants.h"
#include "tests/datagen/archive_reader.h"
#include "tests/datagen/generated_files.h"
#include "tests/support/reference_checksum.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(GeneratedPackage, TheLinkedConstantsAreTheSizeAndSampledChecksumOfThePackage) {
    uint32_t checksum = 0, size = 0;
    ASSERT_TRUE(reference::SampledChecksumOfFile(generated::kPackagePath, &checksum, &size)) << generated::kPackagePath;
    EXPECT_EQ(size, kDataPackageSize);
    EXPECT_EQ(checksum, kDataPackageChecksum);
}

TEST(GeneratedPackage, EveryEntryIsDeflatedOnceUnderANameTheGameCanAskFor) {
    std::vector<generated::ArchiveEntry> entries;
    ASSERT_TRUE(generated::ReadArchive(generated::kPackagePath, &entries));
    for (size_t i = 0; i < entries.size(); ++i) {
        const generated::ArchiveEntry& entry = entries[i];
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(entry.crcGood);
        EXPECT_EQ(entry.info.compression_method, static_cast<uLong>(Z_DEFLATED));
        EXPECT_EQ(entry.info.flag & 1u, 0u);  // encrypted entries cannot be read
        EXPECT_LT(entry.name.size(), 260u);
        EXPECT_EQ(entry.name.find('\\'), std::string::npos);
        EXPECT_NE(entry.name.back(), '/');  // no folder entries
        EXPECT_FALSE(entry.bytes.empty());
        EXPECT_EQ(entry.info.dosDate, entries[0].info.dosDate);  // one fixed time for all
        // In name order, which also leaves no room for a name twice.
        if (i > 0) {
            EXPECT_LT(entries[i - 1].name, entry.name);
        }
    }
}

// Every file under folder, by its path relative to it.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) files.push_back(std::filesystem::relative(item.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The modules side by side and, as the benchmark's reference, one after another: the two paths
// order their work differently (the sheets of a module are drawn as soon as it is done), the bytes
// must not differ.
TEST(GeneratedPackage, ASecondRunIntoAnEmptyFolderMakesTheSameBytes) {
    for (const char* mode : {"", " --serial"}) {
        SCOPED_TRACE(mode);
        ScratchFolder folder;
        const std::string out = folder.File("out");
        const std::string command = std::string("\"") + DATAGEN_EXECUTABLE + "\" \"" + generated::kSourceFolder +
                                    "data/\" \"" + out + "/\"" + mode + " > \"" + folder.File("datagen.log") +
                                    "\" 2>&1";
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n"
                                                   << ScratchFolder::Read(folder.File("datagen.log"));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (*mode == '\0') RecordProperty("generator_seconds", std::to_string(seconds));
        std::printf("the generator%s ran in %.2f s:\n%s", mode, seconds,
                    ScratchFolder::Read(folder.File("datagen.log")).c_str());

        const std::vector<std::string> files = FilesUnder(out);
        for (const char* expected :
             {"demo.zip", "generated/data_package_constants.cpp", "languages/English.txt", "help.html"}) {
            EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
        }
        // Everything it writes, contact sheets included, is what the build has.
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            const std::vector<uint8_t> again = generated::ReadBytes(out + "/" + file);
            EXPECT_FALSE(again.empty());
            EXPECT_TRUE(again == generated::ReadBytes(generated::kProgramFolder + file));
        }
    }
}

}  // namespace
