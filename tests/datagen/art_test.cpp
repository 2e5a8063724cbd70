// The front-end art module: every file under the name the game asks for, at the size and in the
// drawing mode its screen expects, as the engine's decoders read it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/resources/bmp_codec.h"
#include "engine/resources/jpeg_codec.h"
#include "tools/datagen/package.h"

namespace {

using datagen::Package;

// How the game draws a picture.
enum class Draw {
    Opaque,        // copied as it is
    BlackKeyed,    // black is transparent
    MagentaKeyed,  // 0xF81F is transparent
    Mask,          // non-zero is solid
    Added,         // added per channel, so black adds nothing
};

struct Expected {
    const char* name;  // as stored, with forward slashes
    int width, height;
    Draw draw;
    // The top-left pixel is transparent: true of every keyed picture but the down arrows, whose
    // upper half lies over the box's bottom edge.
    bool clearCorner = true;
};

constexpr Expected kFiles[] = {
    {"panels/splash.bmp", 480, 480, Draw::Opaque},
    {"panels/title.jpg", 640, 480, Draw::Opaque},
    {"panels/player.jpg", 640, 480, Draw::Opaque},
    {"panels/end_back.jpg", 640, 480, Draw::Opaque},
    {"gui/xp title mask.bmp", 292, 50, Draw::Mask},
    {"gui/qz title mask.bmp", 594, 120, Draw::Mask},
    {"gui/tolmar.bmp", 140, 40, Draw::Added},
    {"gui/you_win.bmp", 150, 250, Draw::BlackKeyed},
    {"gui/build buttons.bmp", 120, 18, Draw::Opaque},
    {"gui/div_metal_short.bmp", 640, 6, Draw::Opaque},
    {"gui/button small.bmp", 24, 18, Draw::MagentaKeyed},
    {"gui/button med.bmp", 46, 18, Draw::MagentaKeyed},
    {"gui/button large.bmp", 150, 36, Draw::MagentaKeyed},
    {"gui/trophy gold.bmp", 48, 64, Draw::BlackKeyed},
    {"gui/trophy silver.bmp", 48, 64, Draw::BlackKeyed},
    {"gui/trophy bronze.bmp", 48, 64, Draw::BlackKeyed},
    {"gui/blue/dialog.bmp", 24, 24, Draw::BlackKeyed},
    {"gui/blue/button.bmp", 24, 24, Draw::BlackKeyed},
    {"gui/blue/tt arrow up.bmp", 8, 16, Draw::BlackKeyed},
    {"gui/blue/tt arrow down.bmp", 8, 16, Draw::BlackKeyed, false},
    {"gui/small/dialog.bmp", 12, 12, Draw::BlackKeyed},
    {"gui/small/button.bmp", 12, 12, Draw::BlackKeyed},
    {"gui/small/tt arrow up.bmp", 4, 8, Draw::BlackKeyed},
    {"gui/small/tt arrow down.bmp", 4, 8, Draw::BlackKeyed, false},
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Brightness 0..1 of a 565 pixel.
float Luma(uint16_t p) {
    return (0.30f * float(p >> 11) / 31.0f) + (0.59f * float((p >> 5) & 63) / 63.0f) + (0.11f * float(p & 31) / 31.0f);
}

const Package::Entry* Find(const std::vector<Package::Entry>& entries, const std::string& name) {
    for (const Package::Entry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// The file decoded as the game's loader does it, the decoder chosen by the name.
bool Decode(const Package::Entry& entry, Picture* out) {
    uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    const int32_t size = static_cast<int32_t>(entry.bytes.size());
    const Result result = entry.name.find(".jpg") != std::string::npos
                              ? DecodeJpeg(entry.bytes.data(), size, &pixels, &width, &height)
                              : DecodeBmp(entry.bytes.data(), size, &pixels, &width, &height);
    std::unique_ptr<uint16_t[]> owned(pixels);
    if (Failed(result) || pixels == nullptr) return false;
    out->width = width;
    out->height = height;
    out->pixels.assign(pixels, pixels + size_t(width) * size_t(height));
    return true;
}

class FrontEndArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = new Package;
        datagen::GenerateFrontEndArt(*package_);
    }
    static void TearDownTestSuite() {
        delete package_;
        package_ = nullptr;
    }

    static Picture Load(const std::string& name) {
        Picture picture;
        const Package::Entry* entry = Find(package_->Entries(), name);
        EXPECT_NE(entry, nullptr) << name << " is not in the package";
        if (entry != nullptr) {
            EXPECT_TRUE(Decode(*entry, &picture)) << name << " does not decode";
        }
        return picture;
    }

    static Package* package_;
};

Package* FrontEndArt::package_ = nullptr;

TEST_F(FrontEndArt, AddsEveryFileUnderItsNameAtItsSizeForTheWayItIsDrawn) {
    EXPECT_TRUE(package_->Failures().empty()) << package_->Failures().front();
    std::set<std::string> expected;
    for (const Expected& file : kFiles) {
        SCOPED_TRACE(file.name);
        expected.insert(file.name);
        const Picture p = Load(file.name);
        ASSERT_EQ(p.width, file.width);
        ASSERT_EQ(p.height, file.height);
        int covered = 0;
        float coveredLight = 0.0f;
        for (uint16_t pixel : p.pixels) {
            const uint16_t empty = file.draw == Draw::MagentaKeyed ? kColourKey : 0;
            if (pixel != empty) {
                ++covered;
                coveredLight += Luma(pixel);
            }
        }
        const int total = p.width * p.height;
        switch (file.draw) {
            case Draw::Opaque: break;
            case Draw::BlackKeyed:
            case Draw::Added:
                // Transparent (or adding nothing) from the top-left corner, and not empty.
                if (file.clearCorner) {
                    EXPECT_EQ(p.At(0, 0), 0);
                }
                EXPECT_GT(covered, total / 5);
                break;
            case Draw::MagentaKeyed:
                // Round corners keyed away; a light face under the black labels.
                EXPECT_EQ(p.At(0, 0), kColourKey);
                EXPECT_NE(p.At(p.width / 2, p.height / 2), kColourKey);
                EXPECT_GT(covered, total * 9 / 10);
                EXPECT_GT(coveredLight / float(covered), 0.7f);
                break;
            case Draw::Mask:
                for (uint16_t pixel : p.pixels) ASSERT_TRUE(pixel == 0 || pixel == 0xFFFF) << pixel;
                EXPECT_EQ(p.At(0, 0), 0);
                EXPECT_GT(covered, total / 8);
                EXPECT_LT(covered, total * 3 / 4);
                break;
        }
    }
    for (const Package::Entry& entry : package_->Entries()) {
        EXPECT_TRUE(expected.count(entry.name)) << entry.name << " is not front-end art";
    }
}

// The popups cut each skin into 3 x 3 tiles and repeat the middle ones; any seam or hole in them
// would show on every box.
TEST_F(FrontEndArt, SkinsAreNinePartsWhoseMiddleTilesRepeatWithoutSeams) {
    for (const char* folder : {"gui/blue/", "gui/small/"}) {
        for (const char* file : {"dialog.bmp", "button.bmp"}) {
            const std::string name = std::string(folder) + file;
            SCOPED_TRACE(name);
            const Picture p = Load(name);
            ASSERT_GT(p.width, 0);
            ASSERT_EQ(p.width % 3, 0);
            ASSERT_EQ(p.height % 3, 0);
            const int tw = p.width / 3, th = p.height / 3;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    const bool middleColumns = x >= tw && x < 2 * tw, middleRows = y >= th && y < 2 * th;
                    if (!middleColumns && !middleRows) continue;  // a corner
                    EXPECT_NE(p.At(x, y), 0) << "a hole at " << x << "," << y;
                    // Edges repeat along their length, the fill in both directions.
                    if (middleColumns) {
                        EXPECT_EQ(p.At(x, y), p.At(tw, y)) << x << "," << y;
                    }
                    if (middleRows) {
                        EXPECT_EQ(p.At(x, y), p.At(x, th)) << x << "," << y;
                    }
                }
            }
            // The popups write black text on the fill.
            EXPECT_GT(Luma(p.At(tw, th)), 0.7f);
        }
        // A balloon arrow is a tile wide and a tile plus a corner tall; its half over the box
        // covers the box's edge row wholly, its point stands on black.
        const Picture frame = Load(std::string(folder) + "dialog.bmp");
        const int tw = frame.width / 3, th = frame.height / 3;
        for (bool up : {true, false}) {
            const std::string name = std::string(folder) + (up ? "tt arrow up.bmp" : "tt arrow down.bmp");
            SCOPED_TRACE(name);
            const Picture arrow = Load(name);
            ASSERT_EQ(arrow.width, tw);
            ASSERT_EQ(arrow.height, th + (frame.height - th) / 2);
            const int boxRows = up ? th : 0, tipRow = up ? 0 : arrow.height - 1;
            for (int y = boxRows; y < boxRows + th; ++y) {
                for (int x = 0; x < arrow.width; ++x) EXPECT_NE(arrow.At(x, y), 0) << x << "," << y;
            }
            EXPECT_EQ(arrow.At(0, tipRow), 0);
            EXPECT_EQ(arrow.At(arrow.width - 1, tipRow), 0);
            EXPECT_NE(arrow.At(arrow.width / 2, up ? th / 2 : arrow.height - 1 - th / 2), 0);
        }
    }
}

float MeanLuma(const Picture& p, int left, int top, int right, int bottom) {
    float sum = 0.0f;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) sum += Luma(p.At(x, y));
    }
    return sum / float((right - left) * (bottom - top));
}

// The title menu writes white rows over the lower half of the title and lets bolts crawl over its
// two artworks along the masks; the other screens write white text all over the player background.
TEST_F(FrontEndArt, BackgroundsAreDarkWhereTextGoesAndTheArtworksLieUnderTheirMasks) {
    const Picture title = Load("panels/title.jpg");
    const Picture player = Load("panels/player.jpg");
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(player.width, 640);
    const float menu = MeanLuma(title, 100, 265, 540, 450);
    EXPECT_LT(menu, 0.2f);
    EXPECT_LT(MeanLuma(player, 0, 0, 640, 480), 0.2f);

    struct Artwork {
        const char* mask;
        int left, top;
    } artworks[] = {{"gui/xp title mask.bmp", 174, 60}, {"gui/qz title mask.bmp", 23, 117}};
    for (const Artwork& artwork : artworks) {
        SCOPED_TRACE(artwork.mask);
        const Picture mask = Load(artwork.mask);
        ASSERT_GT(mask.width, 0);
        // The mask's rim: solid pixels with an empty neighbour.
        std::vector<std::array<int, 2>> rim;
        for (int y = 1; y + 1 < mask.height; ++y) {
            for (int x = 1; x + 1 < mask.width; ++x) {
                if (mask.At(x, y) != 0 && (mask.At(x - 1, y) == 0 || mask.At(x + 1, y) == 0 || mask.At(x, y - 1) == 0 ||
                                           mask.At(x, y + 1) == 0)) {
                    rim.push_back({x, y});
                }
            }
        }
        ASSERT_FALSE(rim.empty());
        // How sharply the title's brightness changes along the rim laid at (left + dx, top + dy).
        auto along = [&](int dx, int dy) {
            float sum = 0.0f;
            for (const auto& p : rim) {
                const int x = artwork.left + dx + p[0], y = artwork.top + dy + p[1];
                sum += std::abs(Luma(title.At(x + 1, y)) - Luma(title.At(x - 1, y))) +
                       std::abs(Luma(title.At(x, y + 1)) - Luma(title.At(x, y - 1)));
            }
            return sum / float(rim.size());
        };
        // The artwork's outline meets its surroundings exactly there: moved a few pixels any way,
        // the rim lies on smooth chrome or glow.
        const float aligned = along(0, 0);
        const int shifts[][2] = {{4, 0}, {-4, 0}, {0, 4}, {0, -4}};
        for (const auto& shift : shifts) {
            EXPECT_GT(aligned, 1.25f * along(shift[0], shift[1])) << "moved by " << shift[0] << "," << shift[1];
        }
    }
}

// The divider is drawn across the screen scrolled with wrap-around: its last column meets its
// first as smoothly as any two neighbours meet.
TEST_F(FrontEndArt, TheDividerWrapsWithoutASeam) {
    const Picture divider = Load("gui/div_metal_short.bmp");
    ASSERT_EQ(divider.width, 640);
    auto step = [&](int a, int b) {
        float d = 0.0f;
        for (int y = 0; y < divider.height; ++y) d += std::abs(Luma(divider.At(a, y)) - Luma(divider.At(b, y)));
        return d;
    };
    float largest = 0.0f;
    for (int x = 1; x < divider.width; ++x) largest = std::max(largest, step(x - 1, x));
    EXPECT_LE(step(divider.width - 1, 0), largest);
}

TEST_F(FrontEndArt, TheIconIsAnAlphaBitmapBesideTheGame) {
    const Package::Entry* icon = Find(package_->LooseFiles(), "icon.bmp");
    ASSERT_NE(icon, nullptr);
    Picture picture;
    ASSERT_TRUE(Decode(*icon, &picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 64);
    // 32 bits a pixel, rows bottom-up from byte 54, alpha in the fourth byte: the rounded corners
    // are clear, the middle is opaque.
    ASSERT_EQ(icon->bytes.size(), 54u + 64u * 64u * 4u);
    EXPECT_EQ(icon->bytes[28], 32);
    EXPECT_EQ(icon->bytes[54 + 3], 0);
    EXPECT_EQ(icon->bytes[54 + (32 * 64 + 32) * 4 + 3], 255);
}

TEST_F(FrontEndArt, MakesTheSameBytesOnEveryRun) {
    const Package& first = *package_;
    Package second;
    datagen::GenerateFrontEndArt(second);
    ASSERT_EQ(first.Entries().size(), second.Entries().size());
    for (size_t i = 0; i < first.Entries().size(); ++i) {
        EXPECT_EQ(first.Entries()[i].name, second.Entries()[i].name);
        EXPECT_TRUE(first.Entries()[i].bytes == second.Entries()[i].bytes) << first.Entries()[i].name;
    }
    ASSERT_EQ(first.LooseFiles().size(), second.LooseFiles().size());
    for (size_t i = 0; i < first.LooseFiles().size(); ++i) {
        EXPECT_TRUE(first.LooseFiles()[i].bytes == second.LooseFiles()[i].bytes) << first.LooseFiles()[i].name;
    }
}

}  // namespace
