#pragma once

// A program folder of its own for one run of the built game, so that the run's saves and lock
// do not meet anyone else's: the game, its package and its languages copied in.
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path MakeGameFolder(const std::filesystem::path& game, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("glimmerball_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(game, folder / "glimmerball");
    fs::copy_file(game.parent_path() / "demo.zip", folder / "demo.zip");
    fs::copy(game.parent_path() / "languages", folder / "languages", fs::copy_options::recursive);
    return folder;
}
