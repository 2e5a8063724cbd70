#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Image;

// What the generator makes: the entries of "demo.zip" and the loose files of the program folder.
// Every module adds its files here; nothing is written until the generator's main has heard from
// all of them, and the result is the same bytes on every run (entries in name order, fixed entry
// times, no randomness but the modules' own seeded generators). A package is filled from one
// thread: a module may compute on several, but hands its files over from one.
namespace datagen {

class Package {
public:
    // Zip entry names and loose paths must stay below this many characters: the game refuses to
    // look up longer names.
    static constexpr size_t kMaxNameLength = 259;

    // An entry of demo.zip under its data name as the game asks for it ("gui\\stub.bmp"); stored
    // with forward slashes and exactly this case. A second file under the same name, an empty
    // file or a name the game could not ask for (empty, too long, "..", a leading or doubled
    // separator, bytes outside printable ASCII) is an error.
    void AddFile(const std::string& dataName, std::vector<uint8_t> bytes);
    // A picture as a 24-bit BMP or a JPEG (quality 95) made by the engine's own writers; it also
    // goes on the contact sheet named `sheet` ("fonts", "panels", "gui"...), as the engine's
    // decoder reads the file back. The game picks the decoder by the name, so a BMP's name must
    // end in ".bmp" and hold no ".jpg" or ".tga", and a JPEG's name must end in ".jpg". Sheet
    // names are file names: lower-case letters, digits, '-' and '_'.
    void AddBmp(const std::string& dataName, const Image& picture, const std::string& sheet);
    void AddJpeg(const std::string& dataName, const Image& picture, const std::string& sheet);
    // A picture for the contact sheet `sheet` only, never put in the package: mock-ups that
    // compose several pictures, or a picture shown at another screen's size. `name` is its caption.
    void AddSheetPicture(const std::string& sheet, const std::string& name, const Image& picture);
    // A file of the program folder beside the game ("languages/English.txt", "help.html"); the
    // same name rules as AddFile.
    void AddLooseFile(const std::string& relativePath, std::vector<uint8_t> bytes);

    // Failures of the modules (a duplicate name, a writer that failed): the generator reports them
    // all and exits with an error.
    void Fail(const std::string& message);
    // Takes over everything another package (one module's own) holds, after what this one holds;
    // a name both hold is an error, as if one module had added it twice.
    void Merge(Package&& other);

    struct Entry {
        std::string name;  // with forward slashes
        std::vector<uint8_t> bytes;
    };
    struct SheetPicture {
        std::string sheet;
        std::string name;  // with forward slashes
        int width = 0, height = 0;
        std::vector<uint16_t> pixels;  // RGB 565, top row first
    };
    // Hands the contact sheets' pictures over, leaving none here, so that the sheets can be drawn
    // while the files are merged and written.
    std::vector<SheetPicture> TakeSheetPictures() { return std::exchange(sheetPictures_, {}); }

    // In the order the modules added them; the generator sorts the entries by name when it writes.
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::vector<Entry>& LooseFiles() const { return looseFiles_; }
    const std::vector<SheetPicture>& SheetPictures() const { return sheetPictures_; }
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    void AddPicture(const std::string& dataName, const Image& picture, const std::string& sheet, bool jpeg);

    std::vector<Entry> entries_;
    std::vector<Entry> looseFiles_;
    std::vector<SheetPicture> sheetPictures_;
    std::vector<std::string> failures_;
    std::set<std::string> entryNames_;
    std::set<std::string> looseNames_;
};

// A data name as the package stores it: backslashes become forward slashes, nothing else changes.
std::string StoredName(const std::string& dataName);
// Why a stored name cannot be used (empty when it can).
std::string NameFault(const std::string& storedName);

// The repository's folder of hand-written sources ("data/", with a trailing '/'), as the
// generator's command line names it.
const std::string& SourceFolder();
void SetSourceFolder(const std::string& folder);
// Reads SourceFolder() + relativePath whole; false when it cannot be read.
bool ReadSourceFile(const std::string& relativePath, std::vector<uint8_t>* bytes);

// The modules, one per kind of asset. Each adds everything of its kind.
void GenerateFonts(Package& package);
void GenerateFrontEndArt(Package& package);
// The same in parts that may run side by side, each into a package of its own: merged in this
// order they hold what GenerateFrontEndArt adds, in its order.
using ModulePart = void (*)(Package&);
const std::vector<ModulePart>& FrontEndArtParts();
void GenerateSounds(Package& package);
void GenerateMusic(Package& package);
void GenerateTexts(Package& package);     // the language files and the help page from data/
void GenerateBrickArt(Package& package);  // "bricks\": every brick look and its frames
void GenerateItemArt(Package& package);   // "powerups\", "balls\" and "effects\"
void GenerateSpriteArt(
    Package& package);  // the gameplay "gui\" pictures, "objects\", "bursts\", "background\", "spacegas\"
void GenerateLevels(Package& package);  // the level packages "Demo" and "Main" from data/levels/

}  // namespace datagen
