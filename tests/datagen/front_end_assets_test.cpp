// Every data file that the engine and the front end load (tools/datagen/front_end_assets.txt) is
// where the game looks for it, under its exact name, and loads through the engine's own loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_loader.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/sound_wav.h"
#include "engine/ui/language_table.h"
#include "tests/datagen/generated_files.h"

namespace {

struct Asset {
    std::string module;
    std::string name;  // as the game asks for it
};

std::vector<Asset> ReadList(const std::string& path) {
    std::ifstream in(path);
    std::vector<Asset> assets;
    std::string module;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            module = line.substr(1, line.size() - 2);
        } else {
            assets.push_back({module, line});
        }
    }
    return assets;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Only the language files and the help page are read from the program folder; the game reads
// everything else from the package alone.
bool IsLoose(const std::string& name) { return name.rfind("languages\\", 0) == 0 || name == "help.html"; }

std::string Slashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Why the asset does not load (empty when it does).
std::string LoadFault(const std::string& name) {
    const char* package = generated::kPackagePath.c_str();
    if (IsLoose(name)) {
        const std::string path = generated::kProgramFolder + Slashed(name);
        if (!std::filesystem::is_regular_file(path)) return "is not in the program folder";
        if (name.rfind("languages\\", 0) == 0) {
            LanguageTable table;
            if (Failed(table.LoadFile(path.c_str())) || table.Count() == 0) return "does not load as a language";
        } else if (generated::ReadBytes(path).empty()) {
            return "is empty";
        }
        return {};
    }
    if (EndsWith(name, ".bmp") || EndsWith(name, ".jpg")) {
        Image image;
        const Result result = LoadImageFile(name.c_str(), &image, package);
        if (result == kNotInPackage) return "is not in the package";
        if (Failed(result) || image.IsEmpty()) return "does not load as a picture";
        return {};
    }
    uint8_t* data = nullptr;
    int size = 0;
    const Result result = FileSystem::LoadFile(name.c_str(), package, &data, &size);
    if (result == kNotInPackage) return "is not in the package";
    if (Failed(result) || size <= 0) return "cannot be read from the package";
    if (EndsWith(name, ".wav")) {
        std::unique_ptr<sys::SoundSample> sample(sys::DecodeSample(data, static_cast<size_t>(size)));
        if (sample == nullptr || sample->frames == 0) return "does not load as a sound";
    }
    return {};  // modules: their own tests play them through the module player
}

const char* const kModules[] = {"texts", "fonts", "front-end art", "sounds", "music"};

std::vector<Asset> ListedAssets() { return ReadList(generated::kSourceFolder + "tools/datagen/front_end_assets.txt"); }

// One module's files at a time, so that a failure says whose files are wrong.
class FrontEndAssets : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        FileSystem::ResetForTesting();
        FileSystem::EnableZipPackages(true);  // and the disk source off, as while the game runs
    }
    void TearDown() override { FileSystem::ResetForTesting(); }

    // A file that fails to load is retried after short sleeps; this clock only counts them.
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> clockService{clock};
};

TEST_P(FrontEndAssets, EveryListedFileIsWhereTheGameLooksAndLoads) {
    const std::string module = GetParam();
    std::vector<std::string> names;
    for (const Asset& asset : ListedAssets()) {
        if (asset.module == module) names.push_back(asset.name);
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const std::string fault = LoadFault(name);
        EXPECT_TRUE(fault.empty()) << "\"" << name << "\" " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, FrontEndAssets, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             std::string name = testInfo.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST(FrontEndAssetList, NamesEachFileOnceInTheGroupOfAModule) {
    const std::vector<Asset> assets = ListedAssets();
    ASSERT_GE(assets.size(), 100u);
    std::vector<std::string> names;
    for (const Asset& asset : assets) {
        names.push_back(asset.name);
        EXPECT_NE(std::find(std::begin(kModules), std::end(kModules), asset.module), std::end(kModules))
            << asset.name << " is in the group \"" << asset.module << "\"";
        EXPECT_EQ(asset.name.find('/'), std::string::npos) << asset.name << ": the game asks with backslashes";
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
