// The data generator. It asks every module for its files, then writes "demo.zip", the loose data
// of the program folder, the build constants the game links and the contact sheets, the same
// bytes on every run:
//
//   datagen <folder of data sources> <program folder> [--serial]
//
// The modules run side by side, each on a thread into a package of its own, merged in their fixed
// order; --serial runs them one after another (the benchmark's reference). The bytes are the same.
//
// Into the program folder: demo.zip, the loose files (languages/, help.html...),
// generated/data_package_constants.cpp and contact-sheets/*.png.
// Any failure of a module or of a write ends it with status 1 after all reasons are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/files/sampled_checksum.h"
#include "tools/datagen/build_constants.h"
#include "tools/datagen/contact_sheet.h"
#include "tools/datagen/output_files.h"
#include "tools/datagen/package.h"
#include "tools/datagen/png_writer.h"
#include "tools/datagen/zip_writer.h"

namespace {

using datagen::Package;

struct Module {
    const char* name;
    void (*generate)(Package&);
};

// A fixed order, although the package does not depend on it: entries are written by name.
const Module kModules[] = {
    {"texts", datagen::GenerateTexts},
    {"fonts", datagen::GenerateFonts},
    {"front-end art", datagen::GenerateFrontEndArt},
    {"sounds", datagen::GenerateSounds},
    {"music", datagen::GenerateMusic},
    {"brick art", datagen::GenerateBrickArt},
    {"item art", datagen::GenerateItemArt},
    {"sprite art", datagen::GenerateSpriteArt},
    {"levels", datagen::GenerateLevels},
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "datagen: error: %s\n", reason.c_str());
    return 1;
}

// The package itself; on success its size and sampled checksum.
bool WritePackage(const Package& package, const std::string& path, uint32_t* size, uint32_t* checksum,
                  std::string* error) {
    std::vector<const Package::Entry*> entries;
    for (const Package::Entry& entry : package.Entries()) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const Package::Entry* a, const Package::Entry* b) { return a->name < b->name; });
    const std::string temporary = path + ".part";
    std::error_code failure;
    if (!datagen::WriteZipArchive(temporary, entries, error)) {
        std::filesystem::remove(temporary, failure);
        return false;
    }
    // Read back as the game reads it, so the constants describe the bytes that landed on disk.
    uint32_t writtenChecksum = 0;
    uint64_t writtenSize = 0;
    if (Failed(ComputeFileSampledChecksum(temporary, &writtenChecksum, &writtenSize))) {
        *error = "cannot read back " + temporary;
        return false;
    }
    if (writtenSize > 0xFFFFFFFFu) {
        *error = "the package is larger than its 32-bit size can say";
        return false;
    }
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        *error = "cannot rename " + temporary + " to " + path;
        return false;
    }
    *size = static_cast<uint32_t>(writtenSize);
    *checksum = writtenChecksum;
    return true;
}

// One PNG per sheet, drawn and encoded on a thread each; sheets of earlier runs are removed first,
// so none outlives its pictures.
bool WriteContactSheets(const Package& package, const std::string& folder, int* count, std::string* error) {
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(folder, ignored)) {
        if (item.path().extension() == ".png") std::filesystem::remove(item.path(), ignored);
    }
    std::map<std::string, std::vector<const Package::SheetPicture*>> sheets;
    for (const Package::SheetPicture& picture : package.SheetPictures()) sheets[picture.sheet].push_back(&picture);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::vector<std::thread> threads;
    for (const auto& sheet : sheets) files.emplace_back(sheet.first, std::vector<uint8_t>());
    size_t i = 0;
    // clang 14 cannot capture structured bindings, so the lambda names the pair's members itself.
    for (const auto& sheet : sheets) {
        threads.emplace_back([&file = files[i++].second, &name = sheet.first, &pictures = sheet.second] {
            const datagen::RgbPicture drawn = datagen::DrawContactSheet(name, pictures);
            file = datagen::EncodePng(drawn.width, drawn.height, drawn.rgb);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& [name, png] : files) {
        if (png.empty()) {
            *error = "cannot encode the contact sheet " + name;
            return false;
        }
        if (!datagen::WriteFileWhole(folder + name + ".png", png, error)) return false;
    }
    *count = static_cast<int>(files.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool serial = argc == 4 && std::string(argv[3]) == "--serial";
    if (argc != 3 && !serial) {
        std::fprintf(stderr, "usage: datagen <folder of data sources> <program folder> [--serial]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    datagen::SetSourceFolder(argv[1]);
    std::string out = argv[2];
    if (out.empty() || out.back() != '/') out += '/';

    // Every module depends on its own sources and seeds only, so each may run beside the others.
    constexpr size_t kModuleCount = std::size(kModules);
    std::vector<Package> parts(kModuleCount);
    std::vector<double> seconds(kModuleCount);
    auto run = [&](size_t i) {
        const auto moduleStart = std::chrono::steady_clock::now();
        kModules[i].generate(parts[i]);
        seconds[i] = SecondsSince(moduleStart);
    };
    if (serial) {
        for (size_t i = 0; i < kModuleCount; ++i) run(i);
    } else {
        std::vector<std::thread> threads;
        for (size_t i = 0; i < kModuleCount; ++i) threads.emplace_back(run, i);
        for (std::thread& thread : threads) thread.join();
    }
    Package package;
    std::string timings;
    for (size_t i = 0; i < kModuleCount; ++i) {
        package.Merge(std::move(parts[i]));
        char line[64];
        std::snprintf(line, sizeof line, "%s%s %.2f s", timings.empty() ? "" : ", ", kModules[i].name, seconds[i]);
        timings += line;
    }
    if (!package.Failures().empty()) {
        for (const std::string& failure : package.Failures())
            std::fprintf(stderr, "datagen: error: %s\n", failure.c_str());
        std::fprintf(stderr, "datagen: %zu errors; nothing was written\n", package.Failures().size());
        return 1;
    }

    const double generating = SecondsSince(start);
    std::string error;
    std::error_code failure;
    std::filesystem::create_directories(out, failure);
    if (failure) return Fail("cannot make the program folder " + out + ": " + failure.message());
    // The contact sheets only read the package, so they are drawn while it is written.
    int sheets = 0;
    std::string sheetError;
    bool sheetsWritten = false;
    double sheetSeconds = 0;
    std::thread sheetWriter([&] {
        const auto sheetStart = std::chrono::steady_clock::now();
        sheetsWritten = WriteContactSheets(package, out + "contact-sheets/", &sheets, &sheetError);
        sheetSeconds = SecondsSince(sheetStart);
    });
    uint32_t size = 0, checksum = 0;
    bool written = WritePackage(package, out + "demo.zip", &size, &checksum, &error);
    for (size_t i = 0; written && i < package.LooseFiles().size(); ++i) {
        const Package::Entry& file = package.LooseFiles()[i];
        written = datagen::WriteFileWhole(out + file.name, file.bytes, &error);
    }
    written = written && datagen::WriteFileWhole(out + "generated/data_package_constants.cpp",
                                                 datagen::DataPackageConstantsSource(size, checksum), &error);
    const double writingPackage = SecondsSince(start) - generating;
    sheetWriter.join();
    if (!written) return Fail(error);
    if (!sheetsWritten) return Fail(sheetError);

    std::printf(
        "datagen: demo.zip holds %zu files in %u bytes (checksum 0x%08X); %zu loose files, %d contact "
        "sheets; %.2f s (%s; writing the package %.2f s, the sheets beside it %.2f s)\n",
        package.Entries().size(), static_cast<unsigned>(size), static_cast<unsigned>(checksum),
        package.LooseFiles().size(), sheets, SecondsSince(start), timings.c_str(), writingPackage, sheetSeconds);
    return 0;
}
