// The music of the data package: four tracker modules composed and synthesised here, written as
// Impulse Tracker files for ".it" and as Extended Modules for ".oxm" (the game's module player
// tells the formats apart by their content, so XM data under that name plays as it should).
#include <string>
#include <vector>

#include "tools/datagen/music_compose.h"
#include "tools/datagen/music_tracks.h"
#include "tools/datagen/music_writers.h"
#include "tools/datagen/package.h"

namespace datagen {

void GenerateMusic(Package& package) {
    for (const music::PieceFile& file : music::GamePieces()) {
        const music::Song song = music::Compose(file.piece);
        std::vector<uint8_t> bytes;
        const std::string fault =
            file.format == music::ModuleFormat::It ? music::WriteIt(song, bytes) : music::WriteXm(song, bytes);
        if (!fault.empty()) {
            package.Fail(file.dataName + ": " + fault);
            continue;
        }
        package.AddFile(file.dataName, std::move(bytes));
    }
}

}  // namespace datagen
