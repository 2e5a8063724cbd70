// The main of every test program: tests never touch a real display or sound device, so SDL is
// pointed at its dummy drivers before anything can start it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Scratch files go beside the test program, not into the machine's shared /tmp: the tests of
    // two checkouts built on one machine can run at the same time, and their folders have the
    // same names.
    if (std::getenv("TEST_TMPDIR") == nullptr) {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
        if (!error) {
            const std::filesystem::path scratch = program.parent_path() / "scratch";
            std::filesystem::create_directories(scratch, error);
            if (!error) setenv("TEST_TMPDIR", scratch.c_str(), 1);
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
