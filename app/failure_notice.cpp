/*
 * Picks the text by whether the reason was logged; a null reason becomes an empty string, so the
 * format has its argument.
 */
#include "app/failure_notice.h"

#include "engine/core/text_format.h"
#include "engine/ui/language_table.h"

String FailureNotice(bool reasonLogged, int32_t textPointingAtTheLog, int32_t textWithTheReason, const char* reason) {
    if (reasonLogged) return String(languageTable.GetText(textPointingAtTheLog));
    char text[1024];
    FormatText(text, languageTable.GetText(textWithTheReason), reason != nullptr ? reason : "");
    return String(text);
}
