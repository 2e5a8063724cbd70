/*
 * Gathers a package's files in memory under checked, unique names. A refused item is recorded as a
 * failure message and skipped rather than ending the run, so one run can report several faults.
 * Pictures are encoded, decoded again and passed on to AddFile, and the decoded pixels are kept
 * for the contact sheets. Packages filled separately are joined by Merge, which repeats the
 * duplicate check across both. The source folder is shared by the whole process, so
 * SetSourceFolder has to run before the reads it should affect.
 */
#include "tools/datagen/package.h"

#include <memory>

#include "engine/graphics/image.h"
#include "engine/resources/bmp_codec.h"
#include "engine/resources/jpeg_codec.h"
#include "tools/datagen/output_files.h"

namespace datagen {

namespace {

// Being a local static, the string is built on first use, so it is ready even when another file's
// static initializer asks for it.
std::string& SourceFolderStorage() {
    static std::string folder = "data/";
    return folder;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Gives the tail of a sentence that the caller starts with the picture's name, or nothing when the
// sheet name is good. Dots, separators and capitals are refused.
std::string SheetNameFault(const std::string& sheet) {
    if (sheet.empty()) return "has no contact sheet";
    for (char c : sheet) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) {
            return "names the contact sheet \"" + sheet + "\", which is not a plain file name";
        }
    }
    return {};
}

}  // namespace

// Only the separators change. Case is kept, so "A.bmp" and "a.bmp" remain two different names in
// the duplicate checks.
std::string StoredName(const std::string& dataName) {
    std::string name = dataName;
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

// Expects a name already passed through StoredName, because only '/' divides folders here. The
// result completes the caller's message; empty means no fault.
std::string NameFault(const std::string& name) {
    if (name.empty()) return "is empty";
    if (name.size() > Package::kMaxNameLength) return "is longer than the game can look up";
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            return "holds a byte outside printable ASCII";
        }
    }
    if (name.front() == '/' || name.back() == '/') return "starts or ends with a separator";
    size_t start = 0;
    // For "gfx/a.bmp", 9 long, the parts are "gfx" (0 to 3) and "a.bmp" (4 to 9); start then
    // becomes 10 and the loop ends. In "a//b" the second part is empty and is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty()) return "has an empty folder name";
        if (part == "." || part == "..") return "has a \".\" or \"..\" folder";
        start = end + 1;
    }
    return {};
}

void Package::AddFile(const std::string& dataName, std::vector<uint8_t> bytes) {
    const std::string name = StoredName(dataName);
    const std::string fault = NameFault(name);
    if (!fault.empty()) return Fail("the data name \"" + dataName + "\" " + fault);
    if (bytes.empty()) return Fail("\"" + name + "\" has no data");
    // The name is claimed only after the other checks pass, so a refused file does not block a
    // later good one of the same name.
    if (!entryNames_.insert(name).second) return Fail("\"" + name + "\" is added twice");
    entries_.push_back(Entry{name, std::move(bytes)});
}

// Loose files have their own name set, so one may share its name with a package entry.
void Package::AddLooseFile(const std::string& relativePath, std::vector<uint8_t> bytes) {
    const std::string name = StoredName(relativePath);
    const std::string fault = NameFault(name);
    if (!fault.empty()) return Fail("the loose file \"" + relativePath + "\" " + fault);
    if (bytes.empty()) return Fail("the loose file \"" + name + "\" has no data");
    if (!looseNames_.insert(name).second) return Fail("the loose file \"" + name + "\" is added twice");
    looseFiles_.push_back(Entry{name, std::move(bytes)});
}

void Package::AddBmp(const std::string& dataName, const Image& picture, const std::string& sheet) {
    AddPicture(dataName, picture, sheet, false);
}

void Package::AddJpeg(const std::string& dataName, const Image& picture, const std::string& sheet) {
    AddPicture(dataName, picture, sheet, true);
}

void Package::AddPicture(const std::string& dataName, const Image& picture, const std::string& sheet, bool jpeg) {
    const std::string name = StoredName(dataName);
    // A BMP named "title.jpg.bmp" is refused because the ".jpg" inside it would win. The match is
    // case-sensitive, so ".BMP" is refused as well.
    const std::string what = "the picture \"" + dataName + "\" ";
    // The game reads ".jpg" anywhere in a name as JPEG, else ".tga" as TGA, else BMP.
    if (jpeg ? !EndsWith(name, ".jpg")
             : (!EndsWith(name, ".bmp") || name.find(".jpg") != std::string::npos ||
                name.find(".tga") != std::string::npos)) {
        return Fail(what + "would not be read as " + (jpeg ? "JPEG" : "BMP") + " by its name");
    }
    const std::string sheetFault = SheetNameFault(sheet);
    if (!sheetFault.empty()) return Fail(what + sheetFault);
    if (picture.IsEmpty()) return Fail(what + "is empty");

    // Coded in memory: the package needs the bytes, not a file on the disk.
    std::vector<uint8_t> bytes;
    bool written = false;
    if (jpeg) {
        written = Succeeded(EncodeJpeg(picture.pixels, picture.width, picture.height, kJpegWriteQuality, &bytes));
    } else {
        // A copy has no clip rectangle, which would otherwise blacken the pixels outside it.
        Image whole;
        written = whole.CopyFrom(picture) && EncodeBmp(&whole, &bytes);
    }
    if (!written) return Fail(what + "could not be coded");

    // The sheet shows what the game will see: the file as the engine's decoder reads it.
    uint16_t* decoded = nullptr;
    int32_t width = 0, height = 0;
    const int32_t size = static_cast<int32_t>(bytes.size());
    const Result read = jpeg ? DecodeJpeg(bytes.data(), size, &decoded, &width, &height)
                             : DecodeBmp(bytes.data(), size, &decoded, &width, &height);
    // Takes ownership before the result is checked, so the failing return below frees the pixels
    // too.
    std::unique_ptr<uint16_t[]> pixels(decoded);
    // Only the status and the size are compared, not the pixels, since JPEG is lossy.
    if (Failed(read) || width != picture.width || height != picture.height) {
        return Fail(what + "does not read back as it was written");
    }

    // AddFile returns nothing, so an unchanged entry count is how a refusal shows; a refused
    // picture must not reach the sheet.
    const size_t before = entries_.size();
    AddFile(dataName, std::move(bytes));
    if (entries_.size() == before) return;  // refused; the reason is recorded
    SheetPicture shown{sheet, name, width, height, {}};
    shown.pixels.assign(pixels.get(), pixels.get() + size_t(width) * size_t(height));
    sheetPictures_.push_back(std::move(shown));
}

// Adds to the contact sheet alone: no package entry is made, and the name is a label that is
// checked neither for form nor for repeats.
void Package::AddSheetPicture(const std::string& sheet, const std::string& name, const Image& picture) {
    const std::string what = "the sheet picture \"" + name + "\" ";
    const std::string sheetFault = SheetNameFault(sheet);
    if (!sheetFault.empty()) return Fail(what + sheetFault);
    if (picture.IsEmpty()) return Fail(what + "is empty");
    SheetPicture shown{sheet, name, picture.width, picture.height, {}};
    shown.pixels.assign(picture.pixels, picture.pixels + size_t(picture.width) * size_t(picture.height));
    sheetPictures_.push_back(std::move(shown));
}

void Package::Fail(const std::string& message) { failures_.push_back(message); }

// Names are claimed one by one, so on a clash the entry already here stays, the incoming one is
// dropped and a failure is recorded. Failures from the other package come along too.
void Package::Merge(Package&& other) {
    for (Entry& entry : other.entries_) {
        if (!entryNames_.insert(entry.name).second) Fail("\"" + entry.name + "\" is added twice");
        else entries_.push_back(std::move(entry));
    }
    for (Entry& file : other.looseFiles_) {
        if (!looseNames_.insert(file.name).second) Fail("the loose file \"" + file.name + "\" is added twice");
        else looseFiles_.push_back(std::move(file));
    }
    for (SheetPicture& picture : other.sheetPictures_) sheetPictures_.push_back(std::move(picture));
    for (std::string& failure : other.failures_) failures_.push_back(std::move(failure));
    // Leaves the source as a fresh, empty package instead of one full of moved-from items.
    other = Package();
}

const std::string& SourceFolder() { return SourceFolderStorage(); }

// Keeps the closing slash that ReadSourceFile relies on when it joins the paths: "art" is stored
// as "art/", while "art/" stays as it is.
void SetSourceFolder(const std::string& folder) {
    std::string& stored = SourceFolderStorage();
    stored = folder;
    if (stored.empty() || stored.back() != '/') stored += '/';
}

bool ReadSourceFile(const std::string& relativePath, std::vector<uint8_t>* bytes) {
    return ReadFileWhole(SourceFolder() + relativePath, bytes);
}

}  // namespace datagen
