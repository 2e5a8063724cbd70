#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/system/messages.h"

// Every text the player reads comes from the current language's file, by number. The program
// holds none of these texts itself; a number the file does not provide reads as "Todo".
//
// A language file is "languages\<name>.txt" in the program's folder, plain single-byte text: the
// language's name between "<LANGUAGE>" and "</LANGUAGE>", then text n between "<n>" and "</n>" for
// n = 0, 1, 2... in this order, each searched for after the end of the previous one. The bytes
// between the tags are the text (line breaks are "\r\n" and belong to it; no escapes); whatever
// lies between entries is ignored. Reading stops at the first number whose tags are missing.
//
// Texts that serve as printf formats are formatted with FormatText (engine/core/text_format.h),
// never handed to printf directly: a file may not match what the code passes.
//
// How many texts a program needs is the program's to say (it hands the count to LoadLanguage): the
// engine holds no count of its own that could fall behind the texts the program uses.
class LanguageTable {
public:
    // Language files are a few ten kilobytes; anything this large is not one.
    static constexpr uint32_t kMaxFileSize = 4u << 20;

    LanguageTable();

    // Text n, or the fallback when the table has no text n (also for a negative n).
    const char* GetText(int n) const;
    int Count() const { return strings.Count(); }

    // kOk when the file was read; kFail when it cannot be read, is larger than kMaxFileSize or has
    // no name tags. A failure leaves the table as it was; a success replaces the name and all texts.
    Result LoadFile(const char* path);
    // The same for a file's zero-terminated text already in memory; path only names it in the log.
    Result LoadText(const char* text, const char* path);

    Array<String> strings;
    String name;
    String fallback;
};

extern LanguageTable languageTable;

// The name of the language file to read, by the language option (0 System, 1 English, 2 German,
// 3 Dutch, 4 Spanish, 5 Italian, 6 French, 7 Portuguese; taken modulo 8, a negative option counts
// as 0). "System" names no real file.
const char* LanguageOptionName(int option);

// Chooses the language and loads it into languageTable, trying in turn: the name after
// "-language " on the command line, the language option (when it is not 0), the user's language,
// and English. requiredCount is the number of texts the program uses (numbers 0 to
// requiredCount - 1). A file with fewer takes the rest from a whole English file (a log line says
// which); without one it counts as missing, so a damaged English file is never used. When none can
// be used: a log line, an "Error" box owned by errorBoxOwner, kFail, and the table as it was.
// languageOption is the game's language option and errorBoxOwner the main window (kNoWindow before
// it exists).
Result LoadLanguage(const char* commandLine, int languageOption, int requiredCount, sys::WindowId errorBoxOwner);

// The English name of the user's language ("English" when the system does not say).
void GetSystemLanguageName(String* out);

// The file's size, with the whole file in out and a zero byte behind it; -1 when the file cannot
// be opened or read, is larger than LanguageTable::kMaxFileSize, or no buffer can be had. A name
// that is not there as written is looked for again without regard to case.
int32_t ReadLanguageFile(const char* path, std::unique_ptr<char[]>& out);

// Finds open at or after *cursor, then close after it; puts the bytes between them into out and
// moves *cursor past close. False (nothing changed) when either tag is missing.
bool FindTaggedText(const char** cursor, const char* open, const char* close, String* out);
