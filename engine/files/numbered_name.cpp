/*
 * Tries the numbers upward from 0, building each full name in a local buffer, and hands back the
 * first name that is free.
 */
#include "engine/files/numbered_name.h"

#include <cstdio>

#include "engine/system/files.h"

bool FindFreeNumberedName(const char* folder, const char* prefix, const char* extension, int32_t digits, String* out) {
    if (folder == nullptr || prefix == nullptr || extension == nullptr || out == nullptr) return false;
    if (digits > 9) digits = 9;  // 10^9 names still count in 32 bits
    int32_t limit = 10;
    // With digits 4 this multiplies three times, so limit is 10000 and n runs to 9999.
    for (int32_t i = 1; i < digits; ++i) limit *= 10;
    char name[1024];
    for (int32_t n = 0; n < limit; ++n) {
        const int length =
            std::snprintf(name, sizeof name, "%s%s%0*d%s", folder, prefix, digits < 1 ? 1 : digits, n, extension);
        // snprintf returns the full length wanted, so a cut name is refused here instead of being
        // tested.
        if (length < 0 || static_cast<size_t>(length) >= sizeof name) return false;
        if (!sys::IsNameTaken(sys::NativePath(name))) {
            *out = name;
            return true;
        }
    }
    return false;
}
