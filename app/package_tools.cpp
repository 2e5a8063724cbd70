// The "-shot" tool (a sheet of thumbnails of a package's levels) and start-up's recognition of
// both package tools on the command line.
#include "app/package_tools.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/files/file_system.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "engine/resources/jpeg_codec.h"
#include "engine/system/files.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/base/virtual_screen.h"
#include "game/play/level.h"

namespace {

// The grid's part of a 640 by 480 screen that a thumbnail shows: every cell of the editor's grid.
constexpr int32_t kGridLeft = 68, kGridTop = 88, kGridWidth = 502, kGridHeight = 196;

}  // namespace

void PrintToolMessage(const char* format, const char* text) {
    std::printf(format, text);
    std::fflush(stdout);
}

void PrintOutputFailure(int32_t written, const String& path) {
    const std::string native = sys::NativePath(path.c_str());
    PrintToolMessage(written == -1 ? "Failed to open output file %s\n" : "Failed to write output file %s\n",
                     native.c_str());
}

bool CheckToolPackageName(const char* package) {
    if (package != nullptr && IsPlainName(package)) return true;
    // A name that is not a plain name would put the outputs anywhere: it is never used as a path.
    PrintToolMessage("%s", "Invalid package name.\n");
    return false;
}

bool ExportLevelThumbnails(const char* package, int32_t columns, int32_t thumbWidth, int32_t thumbHeight,
                           BitmapFont* font) {
    if (!CheckToolPackageName(package)) return false;
    if (columns < 1 || thumbWidth < 1 || thumbHeight < 1) return false;
    Array<String> names;
    if (!ReadPackageLevelList(package, &names) || names.IsEmpty()) {
        // A package without levels gives no sheet rather than an empty one.
        PrintToolMessage("Failed to get level list of %s.\n", package);
        return false;
    }
    String folder;
    GetSaveFolder(&folder);
    const String sheetPath = folder + package + " levels.jpg";
    if (folder.IsEmpty()) {
        PrintOutputFailure(-1, sheetPath);
        return false;
    }
    delete currentLevel;
    currentLevel = new (std::nothrow) Level;
    if (currentLevel == nullptr) return false;
    currentLevel->InitPrototypes();

    const int32_t rows = (names.Count() + columns - 1) / columns;
    Image sheet;
    Image thumbnail;
    bool drawn = sheet.Create(columns * thumbWidth, rows * thumbHeight);
    if (drawn) sheet.Fill(0);
    int32_t x = 0, y = 0;
    for (int32_t i = 0; drawn && i < names.Count(); ++i) {
        String path;
        GetLevelFilePath(&path, String(package), names[i]);
        ScopedPackageAccess access(package);
        if (!LoadLevelFile(path.c_str())) {
            // No sheet: the one of an earlier run stays as it was.
            PrintToolMessage("Failed to load level %s.\n", names[i].c_str());
            drawn = false;
            break;
        }
        backBuffer.Fill(0);
        currentLevel->Draw(255);
        thumbnail.Free();
        if (!thumbnail.Create(kGridWidth, kGridHeight)) {
            drawn = false;
            break;
        }
        thumbnail.Fill(0);
        thumbnail.BlitRect(backBuffer, kGridLeft, kGridTop, kGridWidth, kGridHeight, 0, 0);
        if (thumbWidth != kGridWidth || thumbHeight != kGridHeight) thumbnail.Resize(thumbWidth, thumbHeight, 0);
        if (font != nullptr) {
            char base[257] = {};
            GetFileBaseName(names[i].c_str(), base, sizeof base);
            font->PrintfTo(&thumbnail, thumbWidth / 2, 0, 1, "%d %s", i + 1, base);
        }
        sheet.Blit(thumbnail, x, y);
        x += thumbWidth;
        if (x >= sheet.width) {
            x = 0;
            y += thumbHeight;
        }
    }
    delete currentLevel;
    currentLevel = nullptr;
    if (!drawn) return false;
    // Coded here and written as a whole, so that a file that could not be made is told from one that
    // could not be filled (a full disk).
    std::vector<uint8_t> jpeg;
    if (Failed(EncodeJpeg(sheet.pixels, sheet.width, sheet.height, kJpegWriteQuality, &jpeg))) {
        PrintOutputFailure(-2, sheetPath);
        return false;
    }
    const int32_t written = WriteBuffer(jpeg.data(), static_cast<uint32_t>(jpeg.size()), sheetPath.c_str());
    if (written != 0) {
        PrintOutputFailure(written, sheetPath);
        return false;
    }
    return true;
}

bool NamesPackageTool(const char* commandLine) {
    return commandLine != nullptr &&
           (std::strstr(commandLine, "-sequence") != nullptr || std::strstr(commandLine, "-shot") != nullptr);
}

PackageToolRun RunPackageTool(const char* commandLine) {
    if (commandLine == nullptr) return PackageToolRun::None;
    // The package name is what follows the switch and the one character after it (a blank).
    auto nameAfter = [](const char* at, const char* tool) {
        const char* name = at + std::strlen(tool);
        return *name != '\0' ? name + 1 : name;
    };
    if (const char* at = std::strstr(commandLine, "-sequence")) {
        const char* package = nameAfter(at, "-sequence");
        const bool done = SequencePackage(package);
        Log("Package %s sequenced.\n", package);
        return done ? PackageToolRun::Succeeded : PackageToolRun::Failed;
    }
    if (const char* at = std::strstr(commandLine, "-shot")) {
        const char* package = nameAfter(at, "-shot");
        // The thumbnails are cut from a 640 by 480 layout whatever the device.
        backBuffer.Free();
        if (!backBuffer.Create(640, 480)) return PackageToolRun::Failed;
        backBuffer.Fill(0);
        screenWidth = 640;
        screenHeight = 480;
        playAreaWidth = 640.0f;
        playAreaHeight = 480.0f;
        const bool done = ExportLevelThumbnails(package, 5, kGridWidth, kGridHeight, nullptr);
        Log("Package %s shots output.\n", package);
        return done ? PackageToolRun::Succeeded : PackageToolRun::Failed;
    }
    return PackageToolRun::None;
}
