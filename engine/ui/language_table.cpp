#include "engine/ui/language_table.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/files/file_system.h"
#include "engine/system/files.h"
#include "engine/system/machine.h"
#include "engine/system/message_box.h"
#include "engine/system/paths.h"

LanguageTable languageTable;

namespace {

constexpr const char* kOptionNames[] = {"System",  "English", "German", "Dutch",
                                        "Spanish", "Italian", "French", "Portuguese"};
constexpr int kOptionCount = static_cast<int>(sizeof kOptionNames / sizeof kOptionNames[0]);

constexpr const char* kLanguageSwitch = "-language ";

// The shortest entry, "<n></n>", takes 7 bytes: no file holds more entries than its size / 7.
constexpr uint32_t kShortestEntry = 7;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// How many texts the file is likely to hold: the number behind its last '/' (the closing tag of
// its last text) plus 10, else 64. Only a hint for reserving room, so it is read without trusting
// it: no overflow for a long run of digits, and never more than the rest of the file can hold.
int SizeHint(const char* rest) {
    int64_t hint = 64;
    if (const char* slash = std::strrchr(rest, '/')) {
        const char* p = slash + 1;
        while (IsBlank(*p)) ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (*p >= '0' && *p <= '9') {
            int64_t number = 0;
            for (; *p >= '0' && *p <= '9'; ++p) {
                if (number < (int64_t{1} << 32)) number = number * 10 + (*p - '0');
            }
            hint = negative ? -number : number;
        }
        hint += 10;
    }
    const int64_t most = static_cast<int64_t>(std::strlen(rest) / kShortestEntry) + 1;
    if (hint > most) hint = most;
    if (hint < 1) hint = 1;
    return static_cast<int>(hint);
}

// A file cut short or damaged part-way keeps the texts it has; the rest come from the English
// file, so that no label reads as the fallback (every missing label would read the same, and the
// menus tell their commands apart by label). False when English cannot make the table whole.
bool FillFromEnglish(const String& folder, const String& path, int requiredCount, LanguageTable& table) {
    String englishPath = folder;
    englishPath.Append("English.txt");
    LanguageTable english;
    if (english.LoadFile(englishPath.c_str()) != kOk || english.Count() < requiredCount) return false;
    const int first = table.Count();
    for (int n = first; n < english.Count(); ++n) {
        const int slot = table.strings.AddDefault();
        if (slot < 0) return false;
        table.strings[slot] = english.strings[n];
    }
    const int last = english.Count() - 1;
    if (first == last) {
        Log("The language file %s lacks text %d: it is the English file's.\n", path.c_str(), first);
    } else {
        Log("The language file %s lacks texts %d to %d: they are the English file's.\n", path.c_str(), first, last);
    }
    return true;
}

// One try of the fallback chain: folder + name + ".txt", into the language table only when it is
// usable. A file that lacks texts the game needs takes them from English; when that cannot be
// done (English itself is the damaged file), the file counts as missing: a player could not tell
// one menu item from another.
bool TryLanguage(const String& folder, const char* name, int requiredCount, String* triedPath = nullptr) {
    String path = folder;
    path.Append(name);
    path.Append(".txt");
    if (triedPath != nullptr) *triedPath = path;
    LanguageTable candidate;
    if (candidate.LoadFile(path.c_str()) != kOk) return false;
    if (candidate.Count() < requiredCount) {
        Log("There should be %d strings in the table, error incountered at string %d.\n", requiredCount,
            candidate.Count());
        if (!FillFromEnglish(folder, path, requiredCount, candidate)) {
            Log("The language file %s lacks texts and cannot be used.\n", path.c_str());
            return false;
        }
    }
    languageTable.strings = std::move(candidate.strings);
    languageTable.name = std::move(candidate.name);
    return true;
}

}  // namespace

LanguageTable::LanguageTable() : fallback("Todo") {}

const char* LanguageTable::GetText(int n) const {
    const String* text = strings.At(n);
    return text != nullptr ? text->c_str() : fallback.c_str();
}

Result LanguageTable::LoadFile(const char* path) {
    std::unique_ptr<char[]> file;
    const int32_t size = ReadLanguageFile(path, file);
    if (size < 0) return kFail;
    return LoadText(file.get(), path);
}

Result LanguageTable::LoadText(const char* text, const char* path) {
    if (text == nullptr) return kFail;
    if (path == nullptr) path = "";
    const char* cursor = text;
    String newName;
    if (!FindTaggedText(&cursor, "<LANGUAGE>", "</LANGUAGE>", &newName)) {
        Log("The language file %s has no language name.\n", path);
        return kFail;
    }

    // The texts are read aside and replace the table only once the whole file has been read.
    const int hint = SizeHint(cursor);
    Array<String> texts;
    texts.SetGrowBy(hint);
    for (int n = 0;; ++n) {
        char open[16];
        char close[16];
        std::snprintf(open, sizeof open, "<%d>", n);
        std::snprintf(close, sizeof close, "</%d>", n);
        String entry;
        if (!FindTaggedText(&cursor, open, close, &entry)) break;
        // A file with more texts than its hint said would otherwise grow the table by the hint
        // (possibly 1) again and again, moving it whole every time.
        if (texts.Count() == texts.Capacity() && texts.Count() >= hint) texts.SetGrowBy(texts.Count());
        const int slot = texts.AddDefault();
        if (slot < 0) {
            Log("Out of memory reading the language file %s at text %d.\n", path, n);
            return kFail;
        }
        texts[slot] = std::move(entry);
    }
    texts.SetGrowBy(1);
    strings = std::move(texts);
    name = std::move(newName);
    return kOk;
}

const char* LanguageOptionName(int option) {
    if (option < 0) option = 0;
    return kOptionNames[option % kOptionCount];
}

Result LoadLanguage(const char* commandLine, int languageOption, int requiredCount, sys::WindowId errorBoxOwner) {
    String system;
    GetSystemLanguageName(&system);
    String folder = GetExeDirectory();
    folder.Append("languages\\");

    bool loaded = false;
    const char* requested = commandLine != nullptr ? std::strstr(commandLine, kLanguageSwitch) : nullptr;
    if (requested != nullptr) loaded = TryLanguage(folder, requested + std::strlen(kLanguageSwitch), requiredCount);
    if (!loaded && languageOption > 0) loaded = TryLanguage(folder, LanguageOptionName(languageOption), requiredCount);
    String systemPath;
    if (!loaded) loaded = TryLanguage(folder, system.c_str(), requiredCount, &systemPath);
    if (!loaded) loaded = TryLanguage(folder, "English", requiredCount);
    if (!loaded) {
        Log("The language file %s was not found or is corrupt, please reinstall.\n", systemPath.c_str());
        sys::ShowMessageBox(errorBoxOwner, "The language file was not found or is corrupt, please reinstall.", "Error",
                            sys::mb::TopMost | sys::mb::SetForeground | sys::mb::IconHand);
        return kFail;
    }
    return kOk;
}

void GetSystemLanguageName(String* out) {
    if (out == nullptr) return;
    *out = "English";
    const std::string language = sys::MachineFacts().GetUserLanguageName();
    if (!language.empty()) *out = language.c_str();
}

int32_t ReadLanguageFile(const char* path, std::unique_ptr<char[]>& out) {
    out.reset();
    if (path == nullptr || path[0] == '\0') return -1;
    std::string native = sys::NativePath(path);
    uint64_t size = 0;
    if (!sys::GetFileSize(native, size)) {
        // The files were named on a system that ignores case; "-language german" still finds
        // "German.txt".
        const std::string program = sys::ProgramFolder();
        const bool inProgram = native.compare(0, program.size(), program) == 0;
        const size_t split = inProgram ? program.size() : native.rfind('/') + 1;  // npos + 1 is 0
        native = sys::FindFileIgnoringCase(native.substr(0, split), native.substr(split));
        if (native.empty() || !sys::GetFileSize(native, size)) return -1;
    }
    if (size > LanguageTable::kMaxFileSize) {
        Log("The language file %s is too large (%llu bytes).\n", path, static_cast<unsigned long long>(size));
        return -1;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]);
    if (!buffer) return -1;
    // Read with the size measured as its bound: a file that grew meanwhile fails instead of
    // overrunning the buffer.
    const sys::ReadOutcome read = sys::ReadFileInto(native, buffer.get(), size);
    if (read.status != sys::ReadStatus::Ok) return -1;
    buffer[read.size] = '\0';
    out = std::move(buffer);
    return static_cast<int32_t>(read.size);
}

bool FindTaggedText(const char** cursor, const char* open, const char* close, String* out) {
    if (cursor == nullptr || *cursor == nullptr || open == nullptr || close == nullptr) return false;
    const char* start = std::strstr(*cursor, open);
    if (start == nullptr) return false;
    start += std::strlen(open);
    const char* end = std::strstr(start, close);
    if (end == nullptr) return false;
    if (out != nullptr) out->Assign(start, static_cast<int>(end - start));
    *cursor = end + std::strlen(close);
    return true;
}
