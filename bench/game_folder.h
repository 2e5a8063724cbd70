#pragma once

// A program folder of its own for one run of the built game, so that the run's saves and lock
// do not meet anyone else's: the game, its package and its languages copied in.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

// Empty, with the reason on the error stream, when the folder could not be made whole (a temporary
// folder not ours to write, a full disk): the benchmark then reports its figures void instead of
// ending on an exception that names no benchmark.
inline std::filesystem::path MakeGameFolder(const std::filesystem::path& game, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (!error) {
        folder /= "glimmerball_" + name + "_" + std::to_string(getpid());
        fs::remove_all(folder, error);
    }
    if (!error) fs::create_directories(folder, error);
    if (!error) fs::copy_file(game, folder / "glimmerball", error);
    if (!error) fs::copy_file(game.parent_path() / "demo.zip", folder / "demo.zip", error);
    if (!error) fs::copy(game.parent_path() / "languages", folder / "languages", fs::copy_options::recursive, error);
    if (!error) return folder;
    std::cerr << "Cannot make a folder for the game's run at " << folder << ": " << error.message() << "\n";
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
    return fs::path();
}
