#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The device's file system: the few operations the engine needs of it, and the only place above
// which no code touches files directly. Every function here takes native paths (UTF-8, '/'
// separators); NativePath makes one from a path as the program holds it. The game has no
// exceptions: the functions that build paths and lists in the C++ library's strings and vectors
// catch its std::bad_alloc and fail through their results instead.
namespace sys {

// A program path keeps the data names' backslashes and the game's Windows-1252 text; the native
// path has slashes and UTF-8. A path that starts with the program folder (GetExeDirectory and the
// save folder hand those out) keeps that folder's bytes as the system gave them, so a folder name
// that Windows-1252 cannot spell still works. Empty when there was no memory for it: the calls here
// find no file at an empty path, and write none.
std::string NativePath(std::string_view programPath);

enum class ReadStatus {
    Ok,
    CannotOpen,  // missing, not a regular file, or no access
    TooLarge,    // larger than the capacity; size says how large
    Failed,      // the read itself failed or came up short
};

struct ReadOutcome {
    ReadStatus status = ReadStatus::Failed;
    uint64_t size = 0;  // the file's size (also when it was too large)
};

// Reads the whole regular file into buffer when it fits in capacity bytes.
ReadOutcome ReadFileInto(const std::string& path, void* buffer, uint64_t capacity);
// Reads the whole regular file into out when it holds at most maxBytes (out is emptied first); Failed
// also when there is no memory for its bytes.
ReadOutcome ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes);

// Size of a regular file; false when there is none at path.
bool GetFileSize(const std::string& path, uint64_t& size);
// Whether anything (file or folder) is at path.
bool Exists(const std::string& path);
// Whether the name is taken: anything at path, a link that leads nowhere included (Exists follows
// links, and such a link still holds the name).
bool IsNameTaken(const std::string& path);
bool IsFolder(const std::string& path);
bool DeleteFile(const std::string& path);
// Replaces to by from in one step: readers see the old file or the new one, never a mix.
bool RenameOver(const std::string& from, const std::string& to);
// Gives the file at from the name to; fails, changing nothing, when something is already at to.
bool MoveWithoutReplacing(const std::string& from, const std::string& to);
// The first of "base.ext", "base 2.ext", "base 3.ext"... whose name is not taken (IsNameTaken: a
// link to nothing holds its name, and a move or new file that never replaces would fail on it),
// trying up to `tries` names (the last one tried when every one is taken): where a kept copy goes
// beside others. Empty when there was no memory for a name.
std::string FreeNumberedPath(const std::string& base, const std::string& extension, int tries);
enum class WriteStatus {
    Ok,
    CannotCreate,  // no file could be created beside path (missing folder, no access)
    Failed,        // writing, flushing or the rename failed
};
// Writes the bytes to a new file beside path, flushes it to the disk and renames it over path.
// On failure the old file at path is untouched and the temporary file is gone.
WriteStatus WriteFileAtomically(const std::string& path, const void* data, size_t size);
enum class NewFileStatus {
    Ok,
    Taken,   // something already has the name (a link to nothing too); it was left alone
    Failed,  // no file could be created, or writing or flushing it failed
};
// Writes the bytes as a new file at path that never replaces anything there: the file is written
// and flushed beside path first, then given the name only while the name is free. On failure
// nothing is left behind.
NewFileStatus WriteNewFile(const std::string& path, const void* data, size_t size);
// Whether name is one of the temporary files WriteFileAtomically makes ("<file>.tmp-" and six
// letters or digits).
bool IsOwnTemporaryName(std::string_view name);
// Deletes the temporaries that interrupted writes left in folder (regular files only); how many.
// Only safe while no other writer can be at work there (the single-instance lock is held).
int RemoveStaleTemporaries(const std::string& folder);

struct FolderEntry {
    std::string name;  // native, without the folder
    bool isFolder = false;
};
// The entries of a folder, "." and ".." left out, in no particular order; false when it cannot be read
// or there was no memory for the whole list.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& out);
// Creates one folder; true also when it is already there.
bool MakeFolder(const std::string& path);

// While set, every write, move, deletion or new folder inside the save folder fails as in a folder
// without write permission. Scripted runs use it to show what the player sees when saving fails.
void SetSaveFolderReadOnly(bool readOnly);
// While set, the save folder behaves as on a full disk: writing a file there or giving a file a
// new name there fails with "no space left on device"; reading and deleting still work.
void SetSaveFolderFull(bool full);

// Finds relative (native, '/' separators) under folder: the exact name when it exists, else the
// first match that differs only in the case of ASCII letters, component by component (the data
// names were written for a file system that ignores case). Empty when nothing matches, or when
// there was no memory to look.
std::string FindFileIgnoringCase(const std::string& folder, std::string_view relative);

}  // namespace sys
