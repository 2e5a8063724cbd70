// The data generator. It asks every module for its files, then writes "demo.zip", the loose data
// of the program folder, the build constants the game links and the contact sheets, the same
// bytes on every run:
//
//   datagen <folder of data sources> <program folder> [--serial]
//
// The modules run side by side, each on a thread into a package of its own (a slow module in
// parts, each on a thread), merged in their fixed order; --serial runs them one after another (the
// benchmark's reference). The bytes are the same.
//
// Into the program folder: demo.zip, the loose files (languages/, help.html...),
// generated/data_package_constants.cpp and contact-sheets/*.png.
// Any failure of a module or of a write ends it with status 1 after all reasons are printed.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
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

using datagen::ModulePart;
using datagen::Package;

struct Module {
    const char* name;
    std::vector<ModulePart> parts;  // merged in this order
};

// A fixed order, although the package does not depend on it: entries are written by name. The
// front-end art comes in parts: whole, it was the longest module, and its "panels" sheet, the
// slowest to encode, could only start after it.
const std::vector<Module>& Modules() {
    static const std::vector<Module> modules = {
        {"texts", {datagen::GenerateTexts}},
        {"fonts", {datagen::GenerateFonts}},
        {"front-end art", datagen::FrontEndArtParts()},
        {"sounds", {datagen::GenerateSounds}},
        {"music", {datagen::GenerateMusic}},
        {"brick art", {datagen::GenerateBrickArt}},
        {"item art", {datagen::GenerateItemArt}},
        {"sprite art", {datagen::GenerateSpriteArt}},
        {"levels", {datagen::GenerateLevels}},
    };
    return modules;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "datagen: error: %s\n", reason.c_str());
    return 1;
}

// One module's contact sheets, drawn and encoded in memory on a thread each as soon as the module
// is done, so that they overlap the modules still running and the package write; the files are
// written only once every module has succeeded. A sheet therefore holds one module's pictures.
class ModuleSheets {
public:
    struct Sheet {
        std::string name;
        std::vector<const Package::SheetPicture*> pictures;
        std::vector<uint8_t> png;  // empty when it could not be encoded
        double doneAt = 0;         // seconds after the generator's start
    };

    ModuleSheets() = default;
    ModuleSheets(const ModuleSheets&) = delete;
    ModuleSheets& operator=(const ModuleSheets&) = delete;
    ~ModuleSheets() { Join(); }

    // Takes the pictures of the module's parts, in their order, and starts drawing.
    void Start(std::vector<Package>& parts, std::chrono::steady_clock::time_point start) {
        for (Package& part : parts) {
            for (Package::SheetPicture& picture : part.TakeSheetPictures()) pictures_.push_back(std::move(picture));
        }
        std::map<std::string, std::vector<const Package::SheetPicture*>> byName;
        for (const Package::SheetPicture& picture : pictures_) byName[picture.sheet].push_back(&picture);
        for (auto& [name, pictures] : byName) sheets_.push_back({name, std::move(pictures), {}, 0});
        for (Sheet& sheet : sheets_) {
            threads_.emplace_back([&sheet, start] {
                const datagen::RgbPicture drawn = datagen::DrawContactSheet(sheet.name, sheet.pictures);
                sheet.png = datagen::EncodePng(drawn.width, drawn.height, drawn.rgb);
                sheet.doneAt = SecondsSince(start);
            });
        }
    }

    void Join() {
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

    const std::vector<Sheet>& Sheets() const { return sheets_; }

private:
    std::vector<Package::SheetPicture> pictures_;
    std::vector<Sheet> sheets_;
    std::vector<std::thread> threads_;
};

// The name of a sheet that two modules fill (empty when there is none): it would be drawn before
// the second module's pictures were there.
std::string SharedSheetFault(const std::vector<ModuleSheets>& sheets) {
    std::map<std::string, size_t> owners;
    for (size_t module = 0; module < sheets.size(); ++module) {
        for (const ModuleSheets::Sheet& sheet : sheets[module].Sheets()) {
            const auto [owner, added] = owners.emplace(sheet.name, module);
            if (!added) {
                return "the contact sheet \"" + sheet.name + "\" is filled by both " + Modules()[owner->second].name +
                       " and " + Modules()[module].name + "; a sheet must belong to one module";
            }
        }
    }
    return {};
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

// The sheets drawn, one PNG each; sheets of earlier runs are removed first, so none outlives its
// pictures.
bool WriteContactSheets(const std::vector<ModuleSheets>& sheets, const std::string& folder, int* count,
                        std::string* error) {
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(folder, ignored)) {
        if (item.path().extension() == ".png") std::filesystem::remove(item.path(), ignored);
    }
    *count = 0;
    for (const ModuleSheets& module : sheets) {
        for (const ModuleSheets::Sheet& sheet : module.Sheets()) {
            if (sheet.png.empty()) {
                *error = "cannot encode the contact sheet " + sheet.name;
                return false;
            }
            if (!datagen::WriteFileWhole(folder + sheet.name + ".png", sheet.png, error)) return false;
            ++*count;
        }
    }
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

    // Every module, and every part of one, depends on its own sources and seeds only, so each may
    // run beside the others.
    const std::vector<Module>& modules = Modules();
    const size_t moduleCount = modules.size();
    std::vector<std::vector<Package>> parts(moduleCount);
    std::vector<double> seconds(moduleCount);  // the module's parts' times added up
    std::vector<std::atomic<size_t>> partsLeft(moduleCount);
    std::vector<std::vector<double>> partSeconds(moduleCount);
    std::vector<ModuleSheets> sheets(moduleCount);
    for (size_t i = 0; i < moduleCount; ++i) {
        parts[i].resize(modules[i].parts.size());
        partSeconds[i].resize(modules[i].parts.size());
        partsLeft[i] = modules[i].parts.size();
    }
    auto run = [&](size_t module, size_t part) {
        const auto partStart = std::chrono::steady_clock::now();
        modules[module].parts[part](parts[module][part]);
        partSeconds[module][part] = SecondsSince(partStart);
        // The last part of a module to end starts its sheets; the serial run draws them after
        // all the modules, beside the package write.
        if (!serial && partsLeft[module].fetch_sub(1) == 1) sheets[module].Start(parts[module], start);
    };
    if (serial) {
        for (size_t i = 0; i < moduleCount; ++i) {
            for (size_t j = 0; j < modules[i].parts.size(); ++j) run(i, j);
        }
        for (size_t i = 0; i < moduleCount; ++i) sheets[i].Start(parts[i], start);
    } else {
        std::vector<std::thread> threads;
        for (size_t i = 0; i < moduleCount; ++i) {
            for (size_t j = 0; j < modules[i].parts.size(); ++j) threads.emplace_back(run, i, j);
        }
        for (std::thread& thread : threads) thread.join();
    }
    Package package;
    std::string timings;
    for (size_t i = 0; i < moduleCount; ++i) {
        for (Package& part : parts[i]) package.Merge(std::move(part));
        for (const double partTime : partSeconds[i]) seconds[i] += partTime;
        char line[64];
        std::snprintf(line, sizeof line, "%s%s %.2f s", timings.empty() ? "" : ", ", modules[i].name, seconds[i]);
        timings += line;
    }
    const std::string sharedSheet = SharedSheetFault(sheets);
    if (!sharedSheet.empty()) package.Fail(sharedSheet);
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
    uint32_t size = 0, checksum = 0;
    bool written = WritePackage(package, out + "demo.zip", &size, &checksum, &error);
    for (size_t i = 0; written && i < package.LooseFiles().size(); ++i) {
        const Package::Entry& file = package.LooseFiles()[i];
        written = datagen::WriteFileWhole(out + file.name, file.bytes, &error);
    }
    written = written && datagen::WriteFileWhole(out + "generated/data_package_constants.cpp",
                                                 datagen::DataPackageConstantsSource(size, checksum), &error);
    const double writingPackage = SecondsSince(start) - generating;
    for (ModuleSheets& module : sheets) module.Join();
    if (!written) return Fail(error);
    int sheetCount = 0;
    double sheetsDone = 0;
    for (const ModuleSheets& module : sheets) {
        for (const ModuleSheets::Sheet& sheet : module.Sheets()) sheetsDone = std::max(sheetsDone, sheet.doneAt);
    }
    if (!WriteContactSheets(sheets, out + "contact-sheets/", &sheetCount, &error)) return Fail(error);

    std::printf(
        "datagen: demo.zip holds %zu files in %u bytes (checksum 0x%08X); %zu loose files, %d contact "
        "sheets; %.2f s (%s; writing the package %.2f s, the last sheet drawn at %.2f s)\n",
        package.Entries().size(), static_cast<unsigned>(size), static_cast<unsigned>(checksum),
        package.LooseFiles().size(), sheetCount, SecondsSince(start), timings.c_str(), writingPackage, sheetsDone);
    return 0;
}
