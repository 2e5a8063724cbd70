// Reads arbitrary bytes as a language file. A load either fails and leaves the table as it was,
// or gives a name and texts whose lengths fit in the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ui/language_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > LanguageTable::kMaxFileSize) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);  // terminated, as the reader leaves it
    LanguageTable table;
    table.name = "before";
    if (table.LoadText(text.c_str(), "fuzz.txt") != kOk) {
        if (table.name != "before" || table.Count() != 0) std::abort();
        return 0;
    }
    uint64_t total = table.name.Length();
    for (int n = 0; n < table.Count(); ++n) total += table.strings[n].Length();
    if (total > size) std::abort();
    for (int n = -1; n <= table.Count(); ++n)
        if (table.GetText(n) == nullptr) std::abort();
    return 0;
}
