#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/music_song.h"

namespace datagen::music {

// Each writer lays the song down in its format into `out`. A song the format cannot hold (too
// many channels, a note out of the format's range, an envelope too long...) gives a message
// naming the fault and leaves `out` empty; an empty message means success.
std::string WriteXm(const Song& song, std::vector<uint8_t>& out);
std::string WriteIt(const Song& song, std::vector<uint8_t>& out);

// Checks what both formats demand alike: patterns and orders present, cells within the channel
// count, instruments and notes in range. Empty when the song is sound.
std::string CheckSong(const Song& song);

}  // namespace datagen::music
