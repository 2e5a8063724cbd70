#pragma once

#include <string>
#include <vector>

#include "tools/datagen/music_compose.h"

// The game's four pieces: the title theme and the three tracks of the in-game playlist.
namespace datagen::music {

enum class ModuleFormat { Xm, It };

struct PieceFile {
    std::string dataName;  // as the game asks for it
    ModuleFormat format;
    Piece piece;
};

std::vector<PieceFile> GamePieces();

Piece ZararuVoVizez();  // the title theme, calm and inviting: D major, 84 beats a minute
Piece VoriDoReza();     // uplifting, four to the floor: A minor, 126
Piece Duravuv();        // broken beats and electric piano: E Dorian, 118
Piece Veziziri();       // rolling bass with half-time turns: G minor, 132

}  // namespace datagen::music
