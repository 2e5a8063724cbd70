#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"

// Level packages: ordered lists of level files. A package is the text file
// "levels\<package>.package" that names its level files, one a line, after the line "Levels:";
// the files lie in "levels\<package>\". "Main" and "Demo" come with the game's data package; every
// other package is read from loose files in the program's folder, so players can add their own.

// Longest level file name a package line may hold; a longer line ends the list.
constexpr int kMaxPackageLineLength = 256;

void GetPackagePath(String* out, const String& package);
void GetLevelFilePath(String* out, const String& package, const String& level);

// "Main" and "Demo", exactly (case matters): the data package finds its files by their exact names.
bool IsBuiltInPackage(const char* package);

// Whether two package names reach the same package files, as the reads of a package find them: a
// built-in package's only under its exact name, any other's as loose files whose names are looked
// up without regard to (ASCII) letter case.
bool IsSamePackage(const char* a, const char* b);

// A name that can be put into a path as one component: not empty, no separators, no "..", no
// drive colon, no control characters. Package and saved-game names come from files a player can
// edit.
bool IsPlainName(const char* name);

// Brackets every read of a package's files. For a user package the zip source is switched off and
// loose files on; a built-in package (or null) changes nothing. Each End restores the sources as its
// Begin found them, so brackets may nest (up to kMaxPackageAccessDepth; deeper ones change nothing).
constexpr int kMaxPackageAccessDepth = 8;
void BeginPackageAccess(const char* package);
void EndPackageAccess(const char* package);

class ScopedPackageAccess {
public:
    explicit ScopedPackageAccess(const char* package) : package_(package) { BeginPackageAccess(package_); }
    ~ScopedPackageAccess() { EndPackageAccess(package_); }
    ScopedPackageAccess(const ScopedPackageAccess&) = delete;
    ScopedPackageAccess& operator=(const ScopedPackageAccess&) = delete;

private:
    const char* package_;
};

// The level names of a package text: everything up to and including the first "Levels:" is skipped,
// then each line up to CR, LF or the end is a name, taken as it stands; runs of CR and LF between
// lines are skipped. The list ends at the end of the text or at a line longer than
// kMaxPackageLineLength. False (out emptied) when there is no "Levels:". Only the size bytes of the
// text are read; a zero byte counts as the end.
bool ParsePackageLevelList(const char* text, uint32_t size, Array<String>* out);

// The package's level names in order; false when the package file cannot be read, has no
// "Levels:", lists no level, or lists a level file that cannot be read. out is emptied first.
bool ReadPackageLevelList(const char* package, Array<String>* out);

// The CRC-32/MPEG-2 of a level file of a package; false when it cannot be read.
bool ComputeLevelChecksum(const char* package, const char* level, uint32_t* crc);

// Reads a file of the package into memory (inside its package access) and hands it to the caller
// through the load buffer: valid until the next load.
bool LoadPackageFile(const char* package, const char* name, uint8_t** data, int* size);
