/*
 * Draws random numbers, mixes local clock fields into some and prints them as GUID-shaped hex
 * text.
 */
#include "app/guid.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/system/clock.h"

void MakeGuidString(String& out) {
    SeedRandom(sys::Clocks().GetTickCount());
    const sys::TimeRecord t = sys::Clocks().GetLocalTime();
    int32_t r[12];
    for (int32_t& value : r) value = Random();
    // Each sum fills 16 bits: sums of 70000 and 5 give 0x1170 and 0x0005, joined as 0x11700005.
    const uint32_t data1 = ((static_cast<uint32_t>(r[0] + t.milliseconds) % 65536u) << 16) |
                           (static_cast<uint32_t>(r[1] + t.second) % 65536u);
    // %04X sets only a minimum width; the remainder keeps the group at four digits.
    const uint32_t data2 = static_cast<uint32_t>(r[2] + t.minute) % 65536u;
    const uint32_t data3 = static_cast<uint32_t>(r[3] + t.hour) % 65536u;
    uint8_t data4[8] = {};
    data4[0] = static_cast<uint8_t>(r[11] % 16);
    // Room for 38 characters and the terminating null.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3,
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    out = text;
}
