// The level packages "Demo" and "Main": every level source of data/levels/ that a package list
// names is checked and compiled into a version 3 level file under the level's name, and each
// package gets its list and a contact sheet of its levels.
#include "tools/datagen/levels.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "tools/datagen/levels_thumbnails.h"
#include "tools/datagen/package.h"

namespace datagen {

namespace {

// Each name serves unchanged as the name of the list to read, the folder of the level files and
// the ".package" file; only the sheet name is lower-cased.
const char* const kPackages[] = {"Demo", "Main"};

// A failed read is reported to the package here, so callers test ok and leave without a second
// report.
std::string ReadSourceText(Package& package, const std::string& relativePath, bool* ok) {
    std::vector<uint8_t> bytes;
    *ok = ReadSourceFile(relativePath, &bytes);
    if (!*ok) package.Fail("cannot read " + SourceFolder() + relativePath);
    return std::string(bytes.begin(), bytes.end());
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values, so the character goes through unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string SheetName(const std::string& packageName) { return "levels-" + Lower(packageName); }

}  // namespace

// A fault costs only what depends on it: without the legend nothing is made, a bad list drops its
// package, and a bad level is left out while the rest of its package is still written.
void GenerateLevels(Package& package) {
    bool ok = false;
    const std::string legendPath = "levels/legend.txt";
    const std::string legendText = ReadSourceText(package, legendPath, &ok);
    if (!ok) return;
    LevelLegend legend;
    std::string error;
    if (!ParseLevelLegend(SourceFolder() + legendPath, legendText, &legend, &error)) return package.Fail(error);

    const LevelThumbnails thumbnails(package);
    // A source named by both lists is read and parsed once, then compiled and drawn for each
    // package.
    std::map<std::string, LevelSource> sources;  // by source name; both packages share them
    // Sources that could not be read or parsed, kept so that a second list naming one neither
    // retries it nor reports it again.
    std::set<std::string> failed;
    for (const char* packageName : kPackages) {
        const std::string listPath = std::string("levels/") + packageName + ".list";
        const std::string listText = ReadSourceText(package, listPath, &ok);
        if (!ok) continue;
        std::vector<std::string> names;
        std::vector<int> lines;
        if (!ParseLevelList(SourceFolder() + listPath, listText, &names, &lines, &error)) {
            package.Fail(error);
            continue;
        }
        // A package line is the level's file name, and the file's base name is the title the
        // game shows.
        std::string list =
            std::string("// ") + packageName + ": " + std::to_string(names.size()) + " levels\r\nLevels:\r\n";
        std::map<std::string, std::string> titles;  // lower-case title -> source name
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            if (failed.count(name) != 0) continue;
            auto found = sources.find(name);
            if (found == sources.end()) {
                const std::string path = "levels/campaign/" + name + ".level";
                const std::string text = ReadSourceText(package, path, &ok);
                LevelSource source;
                if (!ok || !ParseLevelSource(SourceFolder() + path, text, legend, &source, &error)) {
                    // When ok is false the read has already been reported, and error may still
                    // hold an older text.
                    if (ok) package.Fail(error);
                    failed.insert(name);
                    continue;
                }
                found = sources.emplace(name, std::move(source)).first;
            }
            const LevelSource& level = found->second;
            // Titles are compared without case, because "First Light" and "first light" would be
            // one file on a file system that ignores case. emplace keeps the earlier entry, which
            // lets the message name the source that took the title first.
            const auto title = titles.emplace(Lower(level.name), name);
            if (!title.second) {
                package.Fail(SourceFolder() + listPath + ":" + std::to_string(lines[i]) + ": the level \"" +
                             level.name + "\" of " + name + " has the name of " + title.first->second +
                             "; a package's level files need names of their own");
                continue;
            }
            package.AddFile(std::string("levels\\") + packageName + "\\" + level.name + ".lvl", CompileLevel(level));
            list += level.name + ".lvl\r\n";

            Image picture;
            char caption[64];
            // The number is the level's place in the list, so a level that was skipped leaves a
            // gap: 001, 003.
            std::snprintf(caption, sizeof caption, "%03zu %s", i + 1, level.name.c_str());
            // The level file is already added by now; a picture that cannot be drawn is merely
            // absent from the sheet.
            if (thumbnails.Draw(level, &picture)) package.AddSheetPicture(SheetName(packageName), caption, picture);
        }
        package.AddFile(std::string("levels\\") + packageName + ".package",
                        std::vector<uint8_t>(list.begin(), list.end()));
    }
}

}  // namespace datagen
