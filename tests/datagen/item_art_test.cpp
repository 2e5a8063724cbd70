// The item art: every series is animated frame by frame at one size that the editor's item
// palette can hold, bad items wear a red ring where good ones wear steel, and the ball fills its
// square (the game takes half its width as the collision radius).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/bmp_codec.h"
#include "tools/datagen/package.h"

namespace {

using datagen::Package;

// A decoded picture in row order, so the pixel at (x, y) is pixels[y * width + x]. The value 0 is
// black, which the game treats as transparent in these pictures.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
};

// The art is generated and decoded once for the whole suite, and the tests only read the shared
// result, so they can run in any order.
class ItemArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = new Package;
        // The art is drawn in this process rather than read from the built demo.zip, so these
        // tests do not depend on the packed file.
        datagen::GenerateItemArt(*package_);
        // The files as the game's decoder reads them.
        for (const Package::Entry& entry : package_->Entries()) {
            uint16_t* pixels = nullptr;
            int32_t width = 0, height = 0;
            const Result result =
                DecodeBmp(entry.bytes.data(), static_cast<int32_t>(entry.bytes.size()), &pixels, &width, &height);
            // Ownership is taken before the result is checked, so the buffer is also freed when
            // the entry is skipped.
            std::unique_ptr<uint16_t[]> owned(pixels);
            // A skipped entry gets no picture, so a file that does not decode shows up later as a
            // null from Find.
            if (Failed(result) || pixels == nullptr) continue;
            Picture& picture = pictures_[entry.name];
            picture.width = width;
            picture.height = height;
            picture.pixels.assign(pixels, pixels + size_t(width) * size_t(height));
        }
    }
    // Clearing both statics lets the suite be set up again in the same process, as when the tests
    // are repeated.
    static void TearDownTestSuite() {
        delete package_;
        package_ = nullptr;
        pictures_.clear();
    }

    // A file of the package by its stored name; null when missing or undecodable.
    static const Picture* Find(const std::string& storedName) {
        // Keys are the package's stored names, with forward slashes. Looking up with find keeps a
        // missing name from being inserted as an empty picture.
        const auto found = pictures_.find(storedName);
        return found == pictures_.end() ? nullptr : &found->second;
    }
    // The frame number has at least two digits and follows the stem directly: "powerups/ppu00"
    // with frame 7 gives "powerups/ppu0007.bmp", and "powerups/emerald" with frame 3 gives
    // "powerups/emerald03.bmp".
    static std::string Frame(const std::string& stem, int frame) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02d", frame);
        return stem + digits + ".bmp";
    }

    static Package* package_;
    static std::map<std::string, Picture> pictures_;
};

Package* ItemArt::package_ = nullptr;
std::map<std::string, Picture> ItemArt::pictures_;

TEST_F(ItemArt, GeneratesWithoutFailures) {
    for (const std::string& failure : package_->Failures()) ADD_FAILURE() << failure;
}

TEST_F(ItemArt, EverySeriesChangesFromFrameToFrameAtOneSize) {
    // Since numbering starts at 0, frames is also the first number that must not exist: 30 means
    // 00 to 29 are present and 30 is absent. The sizes are upper limits, not exact sizes.
    struct Series {
        const char* stem;
        int frames;
        int maxWidth, maxHeight;
    };
    const Series series[] = {
        {"powerups/ppu00", 30, 30, 36},      {"powerups/ppd00", 30, 30, 36},        {"powerups/pbup00", 30, 30, 36},
        {"powerups/pbdown00", 30, 30, 36},   {"powerups/pred00", 30, 30, 36},       {"powerups/pblue00", 30, 30, 36},
        {"powerups/ppbigger00", 30, 30, 36}, {"powerups/ppsmaller00", 30, 30, 36},  {"powerups/pmball00", 30, 30, 36},
        {"powerups/prb00", 30, 30, 36},      {"powerups/pelec00", 30, 30, 36},      {"powerups/pauto00", 30, 30, 36},
        {"powerups/pgonc00", 30, 30, 36},    {"powerups/pgonb00", 30, 30, 36},      {"powerups/pgona00", 30, 30, 36},
        {"powerups/zapper00", 30, 30, 36},   {"powerups/gluon00", 30, 30, 36},      {"powerups/laser00", 30, 30, 36},
        {"powerups/emerald", 9, 30, 36},     {"powerups/gem_topaz", 9, 30, 36},     {"powerups/gem_ruby", 9, 30, 36},
        {"powerups/tnt00", 30, 30, 36},      {"powerups/prediction00", 30, 30, 36}, {"powerups/random00", 30, 30, 36},
        {"powerups/cannon00", 30, 30, 36},   {"powerups/tractor00", 30, 30, 36},    {"balls/ball00", 30, 20, 20},
        {"effects/elec", 6, 32, 32},
    };
    for (const Series& s : series) {
        const Picture* first = Find(Frame(s.stem, 0));
        ASSERT_NE(first, nullptr) << s.stem << " has no frame 0";
        EXPECT_LE(first->width, s.maxWidth) << s.stem;
        EXPECT_LE(first->height, s.maxHeight) << s.stem;
        const Picture* previous = first;
        for (int frame = 1; frame < s.frames; ++frame) {
            const Picture* picture = Find(Frame(s.stem, frame));
            ASSERT_NE(picture, nullptr) << Frame(s.stem, frame) << " is missing";
            EXPECT_TRUE(picture->width == first->width && picture->height == first->height)
                << Frame(s.stem, frame) << " differs in size from frame 0";
            // Only neighbouring frames are compared, so an animation may come back to an earlier
            // picture, as long as it never stands still for a frame.
            EXPECT_TRUE(picture->pixels != previous->pixels) << Frame(s.stem, frame) << " repeats the frame before it";
            previous = picture;
        }
        // The game loads frames until the first missing one, up to 31: one more would play.
        EXPECT_EQ(Find(Frame(s.stem, s.frames)), nullptr) << s.stem << " has a frame too many";
    }
}

TEST_F(ItemArt, BadItemsWearARedRingAndGoodOnesSteel) {
    // The ring's colour just inside the token's edge, summed round it.
    const auto ring = [](const Picture& picture, float* red, float* blue) {
        *red = *blue = 0.0f;
        // Half the width serves as the centre on both axes, so in a picture taller than wide the
        // ring is looked for in the top square.
        const float c = float(picture.width) * 0.5f;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
                const float r2 = dx * dx + dy * dy;
                // Squared distances avoid a square root. In a picture 30 wide the centre is 15, so
                // pixel (24, 14) gives 9.5² + 0.5² = 90.5, between 77.44 and 96.04, and counts;
                // pixel (25, 14) gives 110.5 and does not.
                if (r2 < 8.8f * 8.8f || r2 > 9.8f * 9.8f) continue;
                // Red is the top five bits and blue the low five, each scaled to 0 to 1. Both sums
                // cover the same pixels, so they can be compared without averaging.
                const uint16_t p = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
                *red += float(p >> 11) / 31.0f;
                *blue += float(p & 31) / 31.0f;
            }
        }
    };
    struct Kind {
        const char* stem;
        bool bad;
    };
    // Series without an entry here, such as the gems and the ball, are not checked for a ring.
    const Kind kinds[] = {
        {"powerups/ppu00", false},      {"powerups/ppd00", true},         {"powerups/pbup00", true},
        {"powerups/pbdown00", false},   {"powerups/pred00", false},       {"powerups/pblue00", false},
        {"powerups/ppbigger00", false}, {"powerups/ppsmaller00", true},   {"powerups/pmball00", false},
        {"powerups/prb00", true},       {"powerups/pelec00", false},      {"powerups/pauto00", false},
        {"powerups/zapper00", false},   {"powerups/gluon00", false},      {"powerups/laser00", false},
        {"powerups/tnt00", false},      {"powerups/prediction00", false}, {"powerups/random00", false},
        {"powerups/cannon00", false},   {"powerups/tractor00", false},
    };
    for (const Kind& kind : kinds) {
        // Two frames half a cycle apart in a 30-frame series, so the ring has to keep its colour
        // while the item moves.
        for (const int frame : {0, 15}) {
            const Picture* picture = Find(Frame(kind.stem, frame));
            ASSERT_NE(picture, nullptr) << Frame(kind.stem, frame);
            float red = 0.0f, blue = 0.0f;
            ring(*picture, &red, &blue);
            // The two conditions leave a gap between them: sums of red 40 and blue 25 fail as bad
            // (40 is not above 50) and as good (25 is not above 40), so a muddy ring passes as
            // neither.
            if (kind.bad) {
                EXPECT_GT(red, 2.0f * blue) << Frame(kind.stem, frame) << " is a bad item without a red ring";
            } else {
                EXPECT_GT(blue, red) << Frame(kind.stem, frame) << " is a good item without a steel ring";
            }
        }
    }
}

TEST_F(ItemArt, TheBallFillsItsSquare) {
    // Half the width is the collision radius, so the ball reaches the middle of every edge.
    for (int frame = 0; frame < 30; frame += 7) {
        const Picture* ball = Find(Frame("balls/ball00", frame));
        ASSERT_NE(ball, nullptr);
        // The checks below use the width as the height too, so a picture that is not square has to
        // stop the test here.
        ASSERT_EQ(ball->width, ball->height);
        // For a ball 20 wide, mid is 10 and the four pixels are at 200 (left), 219 (right), 10
        // (top) and 390 (bottom). Any colour but the transparent 0 will do.
        const int w = ball->width, mid = w / 2;
        EXPECT_NE(ball->pixels[size_t(mid) * size_t(w)], 0) << "left edge, frame " << frame;
        EXPECT_NE(ball->pixels[size_t(mid) * size_t(w) + size_t(w - 1)], 0) << "right edge, frame " << frame;
        EXPECT_NE(ball->pixels[size_t(mid)], 0) << "top edge, frame " << frame;
        EXPECT_NE(ball->pixels[size_t(w - 1) * size_t(w) + size_t(mid)], 0) << "bottom edge, frame " << frame;
    }
}

}  // namespace
