/*
 * Turns a package name into paths, reads the package's level list and computes checksums of its
 * level files. Each read runs inside an access bracket that switches the file sources for a
 * player-made package and puts them back afterwards. The bracket state is a stack shared by the
 * whole file, so every Begin needs its End, in reverse order. Reading a list also loads each level
 * it names, so a list that is handed out had all its files readable at that moment.
 */
#include "game/base/level_package.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/files/file_system.h"
#include "engine/resources/text_loader.h"
#include "game/base/level_checksum.h"
#include "game/base/virtual_screen.h"

namespace {

// zip and disk hold the earlier settings and have meaning only while changed is true; a built-in
// package leaves them unset.
struct SavedSources {
    bool changed;
    bool zip;
    bool disk;
};

SavedSources accessStack[kMaxPackageAccessDepth];
int accessDepth = 0;
int overflowDepth = 0;  // brackets beyond the stack, which change nothing

}  // namespace

void GetPackagePath(String* out, const String& package) {
    if (out == nullptr) return;
    *out = "levels\\";
    out->Append(package);
    out->Append(".package");
}

void GetLevelFilePath(String* out, const String& package, const String& level) {
    if (out == nullptr) return;
    *out = "levels\\";
    out->Append(package);
    out->Append('\\');
    out->Append(level);
}

bool IsBuiltInPackage(const char* package) {
    return package != nullptr && (std::strcmp(package, "Main") == 0 || std::strcmp(package, "Demo") == 0);
}

// "Extra" and "EXTRA" match, but "Main" and "main" do not: one built-in name is enough to force
// the exact comparison.
bool IsSamePackage(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    if (IsBuiltInPackage(a) || IsBuiltInPackage(b)) return std::strcmp(a, b) == 0;
    return EqualsIgnoringCase(a, b);
}

bool IsPlainName(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    // The search for ".." refuses it anywhere, so "a..b" fails as well as "..".
    if (std::strcmp(name, ".") == 0 || std::strstr(name, "..") != nullptr) return false;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') return false;
        // Without the cast, a char type that is signed would make bytes from 128 up negative, and
        // accented letters would be refused as control characters.
        if (static_cast<unsigned char>(*p) < 32 || *p == 127) return false;
    }
    return true;
}

void BeginPackageAccess(const char* package) {
    if (accessDepth >= kMaxPackageAccessDepth) {
        ++overflowDepth;
        Log("Package access nested too deeply for %s\r\n", package != nullptr ? package : "(none)");
        return;
    }
    // An entry is pushed even when nothing changes, so that the matching End pops its own entry
    // and not that of an outer bracket.
    SavedSources& saved = accessStack[accessDepth++];
    saved.changed = package != nullptr && !IsBuiltInPackage(package);
    if (saved.changed) {
        saved.zip = FileSystem::EnableZipPackages(false);
        saved.disk = FileSystem::EnableDiskFiles(true);
    }
}

void EndPackageAccess(const char* /*package*/) {
    // Brackets beyond the stack are the innermost ones, so they end first; popping an entry here
    // would restore the sources while outer brackets still need them.
    if (overflowDepth > 0) {
        --overflowDepth;
        return;
    }
    if (accessDepth == 0) return;
    const SavedSources& saved = accessStack[--accessDepth];
    if (saved.changed) {
        FileSystem::EnableZipPackages(saved.zip);
        FileSystem::EnableDiskFiles(saved.disk);
    }
}

bool ParsePackageLevelList(const char* text, uint32_t size, Array<String>* out) {
    if (out == nullptr) return false;
    out->Free();
    out->SetGrowBy(16);
    if (text == nullptr) return false;
    const uint32_t length = static_cast<uint32_t>(strnlen(text, size));
    static constexpr char kMarker[] = "Levels:";
    constexpr uint32_t kMarkerLength = sizeof kMarker - 1;

    uint32_t pos = 0;
    bool found = false;
    // Adding on the left avoids an unsigned wrap: with a 3-byte text, length - 7 would be a huge
    // number, while 0 + 7 <= 3 simply skips the loop.
    for (; pos + kMarkerLength <= length; ++pos) {
        if (std::memcmp(text + pos, kMarker, kMarkerLength) == 0) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    pos += kMarkerLength;

    const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    for (;;) {
        while (pos < length && isLineEnd(text[pos])) ++pos;
        uint32_t end = pos;
        while (end < length && !isLineEnd(text[end])) ++end;
        const uint32_t lineLength = end - pos;
        // Line ends were skipped above, so a zero length means the end of the text. Names gathered
        // before an overlong line are kept, and the result is still true.
        if (lineLength == 0 || lineLength > static_cast<uint32_t>(kMaxPackageLineLength)) return true;
        String line;
        line.Assign(text + pos, static_cast<int>(lineLength));
        if (!out->Add(line)) return false;
        pos = end;
    }
}

bool LoadPackageFile(const char* package, const char* name, uint8_t** data, int* size) {
    if (package == nullptr || name == nullptr || data == nullptr || size == nullptr) return false;
    String packagePath;
    GetDataPackagePath(&packagePath);
    ScopedPackageAccess access(package);
    return Succeeded(FileSystem::LoadFile(name, packagePath.c_str(), data, size));
}

bool ReadPackageLevelList(const char* package, Array<String>* out) {
    if (out == nullptr) return false;
    out->Free();
    out->SetGrowBy(16);
    if (!IsPlainName(package)) {
        Log("Refused level package name \"%s\"\r\n", package != nullptr ? package : "(null)");
        return false;
    }
    String packagePath;
    GetDataPackagePath(&packagePath);
    String path;
    GetPackagePath(&path, package);

    ScopedPackageAccess access(package);
    char* text = nullptr;
    if (Failed(ReadTextFile(path.c_str(), &text, packagePath.c_str()))) {
        Log("Cannot read level package %s\r\n", path.c_str());
        return false;
    }
    // Collected apart from out, which therefore stays empty on every failure below.
    Array<String> names;
    const bool parsed = ParsePackageLevelList(text, 0xFFFFFFFFu, &names);
    // Freed before the result is tested, so that the failing path releases it too.
    delete[] text;
    if (!parsed || names.IsEmpty()) {
        Log("Level package %s lists no levels\r\n", path.c_str());
        return false;
    }
    for (const String& name : names) {
        String levelPath;
        GetLevelFilePath(&levelPath, package, name);
        uint8_t* data = nullptr;
        int size = 0;
        // The bytes are not used: the load just proves that the file can be read. They lie in the
        // load buffer, so they are not deleted here as the text was.
        if (Failed(FileSystem::LoadFile(levelPath.c_str(), packagePath.c_str(), &data, &size))) {
            Log("Level package %s: cannot read %s\r\n", package, levelPath.c_str());
            return false;
        }
    }
    *out = std::move(names);
    out->SetGrowBy(16);
    return true;
}

bool ComputeLevelChecksum(const char* package, const char* level, uint32_t* crc) {
    if (!IsPlainName(package) || level == nullptr || crc == nullptr) return false;
    String path;
    GetLevelFilePath(&path, package, level);
    uint8_t* data = nullptr;
    int size = 0;
    // The size is checked for a negative value before it is cast to unsigned; on failure *crc
    // keeps its old value.
    if (!LoadPackageFile(package, path.c_str(), &data, &size) || size < 0) return false;
    *crc = LevelCrc(data, static_cast<uint32_t>(size));
    return true;
}
