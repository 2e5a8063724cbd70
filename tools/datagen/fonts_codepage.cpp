#include "tools/datagen/fonts_codepage.h"

namespace datagen::fonts {

namespace {

// 0x80..0x9F, where Windows-1252 departs from Latin-1; 0 marks the unassigned codes.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

struct StandIn {
    uint8_t code;
    const char* text;
};

// Plain look-alikes for the characters that small or display typefaces often leave out. Only
// letters and signs of the typeface itself are used, so a stand-in matches its neighbours.
constexpr StandIn kStandIns[] = {
    {0x80, "E"},  {0x82, ","},    {0x83, "f"}, {0x84, ",,"}, {0x85, "..."}, {0x86, "+"},  {0x87, "+"}, {0x88, "^"},
    {0x89, "%"},  {0x8A, "S"},    {0x8B, "<"}, {0x8C, "OE"}, {0x8E, "Z"},   {0x91, "'"},  {0x92, "'"}, {0x93, "\""},
    {0x94, "\""}, {0x95, "\xB7"}, {0x96, "-"}, {0x97, "-"},  {0x98, "~"},   {0x99, "TM"}, {0x9A, "s"}, {0x9B, ">"},
    {0x9C, "oe"}, {0x9E, "z"},    {0x9F, "Y"}, {0xA0, " "},  {0xAD, "-"},   {0xAF, "-"},
};

}  // namespace

uint32_t UnicodeOfCode(uint8_t code) {
    if (code == 0x7F || code < kFirstCode) return 0;
    if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
    return code;  // Latin-1 everywhere else
}

const char* StandInForCode(uint8_t code) {
    for (const StandIn& standIn : kStandIns) {
        if (standIn.code == code) return standIn.text;
    }
    return nullptr;
}

}  // namespace datagen::fonts
