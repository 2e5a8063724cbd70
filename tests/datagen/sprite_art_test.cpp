// The gameplay sprite art: the files as the game draws them (sizes, keying, added glows that add
// nothing at their edges), and the promises the game's code leans on: a pad is exactly its
// capsule, the gem tank's wells are black, bursts stay inside the particle budget, clouds differ
// in area and the pictures behind the field are black at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/resources/bmp_codec.h"
#include "engine/resources/jpeg_codec.h"
#include "tests/datagen/generated_files.h"
#include "tools/datagen/package.h"

namespace {

using datagen::Package;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

float Luma(uint16_t p) {
    return 0.30f * float(p >> 11) / 31.0f + 0.59f * float((p >> 5) & 63) / 63.0f + 0.11f * float(p & 31) / 31.0f;
}

class SpriteArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = new Package;
        datagen::GenerateSpriteArt(*package_);
    }
    static void TearDownTestSuite() {
        delete package_;
        package_ = nullptr;
    }

    // The file decoded as the game's loader does it, by its data name (backslashes).
    static Picture Load(const std::string& dataName) {
        Picture picture;
        const std::string stored = datagen::StoredName(dataName);
        for (const Package::Entry& entry : package_->Entries()) {
            if (entry.name != stored) continue;
            uint16_t* pixels = nullptr;
            int32_t width = 0, height = 0;
            const int32_t size = static_cast<int32_t>(entry.bytes.size());
            const Result result = stored.find(".jpg") != std::string::npos
                                      ? DecodeJpeg(entry.bytes.data(), size, &pixels, &width, &height)
                                      : DecodeBmp(entry.bytes.data(), size, &pixels, &width, &height);
            std::unique_ptr<uint16_t[]> owned(pixels);
            EXPECT_TRUE(Succeeded(result) && pixels != nullptr) << dataName << " does not decode";
            if (pixels == nullptr) return picture;
            picture.width = width;
            picture.height = height;
            picture.pixels.assign(pixels, pixels + size_t(width) * size_t(height));
            return picture;
        }
        ADD_FAILURE() << dataName << " is not in the package";
        return picture;
    }

    static Package* package_;
};

Package* SpriteArt::package_ = nullptr;

enum class Draw { Keyed, Added, Opaque };

struct Expected {
    std::string name;
    int width, height;
    Draw draw;
};

std::vector<Expected> ExpectedFiles() {
    std::vector<Expected> files = {
        {"gui\\pad1.bmp", 48, 14, Draw::Keyed},
        {"gui\\pad2.bmp", 72, 14, Draw::Keyed},
        {"gui\\pad3.bmp", 104, 14, Draw::Keyed},
        {"gui\\small pad1.bmp", 26, 8, Draw::Keyed},
        {"gui\\small pad2.bmp", 38, 8, Draw::Keyed},
        {"gui\\small pad3.bmp", 54, 8, Draw::Keyed},
        {"gui\\pad glow.bmp", 120, 30, Draw::Added},
        {"gui\\xp indicator.bmp", 61, 20, Draw::Added},
        {"gui\\blasterZapper.bmp", 8, 12, Draw::Keyed},
        {"gui\\blasterGluon.bmp", 16, 16, Draw::Keyed},
        {"gui\\blasterLaser.bmp", 16, 16, Draw::Keyed},
        {"gui\\blasterCannon.bmp", 16, 16, Draw::Keyed},
        {"gui\\tractor left.bmp", 8, 14, Draw::Keyed},
        {"gui\\tractor right.bmp", 8, 14, Draw::Keyed},
        {"gui\\tankRed.bmp", 16, 180, Draw::Opaque},
        {"gui\\tankBlue.bmp", 16, 180, Draw::Opaque},
        {"gui\\zumbo left.bmp", 40, 40, Draw::Keyed},
        {"gui\\zumbo right.bmp", 40, 40, Draw::Keyed},
        {"gui\\border.jpg", 640, 480, Draw::Opaque},
        {"gui\\border bottom.jpg", 555, 10, Draw::Opaque},
        {"gui\\led on.bmp", 10, 10, Draw::Keyed},
        {"gui\\led off.bmp", 10, 10, Draw::Keyed},
        {"gui\\gem tank.bmp", 31, 80, Draw::Opaque},
        {"gui\\xpoff.bmp", 62, 12, Draw::Opaque},
        {"gui\\xp bar glow.bmp", 76, 24, Draw::Added},
        {"gui\\trophy small gold.bmp", 20, 30, Draw::Keyed},
        {"gui\\trophy small silver.bmp", 20, 30, Draw::Keyed},
        {"gui\\trophy small bronze.bmp", 20, 30, Draw::Keyed},
        {"gui\\good item highlight.bmp", 32, 32, Draw::Added},
        {"gui\\bad item highlight.bmp", 32, 32, Draw::Added},
        {"gui\\brick star.bmp", 11, 11, Draw::Keyed},
        {"gui\\small brick star.bmp", 7, 7, Draw::Keyed},
        {"gui\\smaller brick star.bmp", 5, 5, Draw::Keyed},
        {"gui\\stub.bmp", 16, 16, Draw::Keyed},
        {"gui\\bolt red.bmp", 8, 8, Draw::Added},
        {"gui\\bolt blue.bmp", 8, 8, Draw::Added},
        {"gui\\bolt red small.bmp", 5, 5, Draw::Added},
        {"gui\\bolt blue small.bmp", 5, 5, Draw::Added},
        {"gui\\bolt green small.bmp", 5, 5, Draw::Added},
        {"gui\\bolt cyan small.bmp", 5, 5, Draw::Added},
    };
    for (int i = 0; i < 5; ++i) files.push_back({"gui\\eye0" + std::to_string(i) + ".bmp", 22, 22, Draw::Keyed});
    char name[40];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(name, sizeof name, "objects\\saucer%04d.bmp", i);
        files.push_back({name, 48, 24, Draw::Keyed});
    }
    for (const char* burst : {"circle", "delta", "pentagon", "hexagon", "octagon", "star1", "star2", "ring"}) {
        files.push_back({std::string("bursts\\") + burst + ".bmp", 64, 64, Draw::Keyed});
    }
    return files;
}

TEST_F(SpriteArt, MakesEveryFileAtItsSizeForTheWayTheGameDrawsIt) {
    ASSERT_TRUE(package_->Failures().empty()) << package_->Failures().front();
    for (const Expected& file : ExpectedFiles()) {
        SCOPED_TRACE(file.name);
        const Picture p = Load(file.name);
        ASSERT_EQ(p.width, file.width);
        ASSERT_EQ(p.height, file.height);
        int lit = 0;
        for (uint16_t pixel : p.pixels) lit += pixel != 0;
        switch (file.draw) {
            case Draw::Keyed:
                EXPECT_EQ(p.At(0, 0), 0);
                EXPECT_GT(lit, p.width * p.height / 20);
                break;
            case Draw::Added:
                // Black adds nothing, so the picture's rectangle must never show: black corners, and
                // at most the faintest tail of the glow along the rest of the rim.
                for (int x = 0; x < p.width; ++x) {
                    EXPECT_LT(Luma(p.At(x, 0)), 0.05f) << x;
                    EXPECT_LT(Luma(p.At(x, p.height - 1)), 0.05f) << x;
                }
                for (int y = 0; y < p.height; ++y) {
                    EXPECT_LT(Luma(p.At(0, y)), 0.05f) << y;
                    EXPECT_LT(Luma(p.At(p.width - 1, y)), 0.05f) << y;
                }
                EXPECT_EQ(p.At(0, 0) | p.At(p.width - 1, 0) | p.At(0, p.height - 1) | p.At(p.width - 1, p.height - 1),
                          0);
                EXPECT_GT(lit, p.width * p.height / 8);
                break;
            case Draw::Opaque: EXPECT_GT(lit, p.width * p.height / 4); break;
        }
    }
}

// The list the package test walks must name exactly what the module makes.
TEST_F(SpriteArt, ManifestListsExactlyTheFilesMade) {
    std::ifstream in(generated::kSourceFolder + "tools/datagen/gameplay_assets_sprites.txt");
    ASSERT_TRUE(in) << "no manifest";
    std::set<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        EXPECT_TRUE(listed.insert(datagen::StoredName(line)).second) << line << " is listed twice";
    }
    std::set<std::string> made;
    for (const Package::Entry& entry : package_->Entries()) made.insert(entry.name);
    EXPECT_EQ(listed, made);
}

TEST_F(SpriteArt, IsTheSameOnEveryRun) {
    Package again;
    datagen::GenerateSpriteArt(again);
    ASSERT_EQ(again.Entries().size(), package_->Entries().size());
    for (size_t i = 0; i < again.Entries().size(); ++i) {
        EXPECT_EQ(again.Entries()[i].name, package_->Entries()[i].name);
        EXPECT_TRUE(again.Entries()[i].bytes == package_->Entries()[i].bytes) << again.Entries()[i].name;
    }
}

// The bounce treats a pad as a capsule of its picture's full width and height, and the level intro
// builds the pad from its non-black pixels: so the picture must be that capsule, no more, no less.
TEST_F(SpriteArt, PadsAreExactlyTheirCapsules) {
    for (const char* name : {"gui\\pad1.bmp", "gui\\pad2.bmp", "gui\\pad3.bmp", "gui\\small pad1.bmp",
                             "gui\\small pad2.bmp", "gui\\small pad3.bmp"}) {
        SCOPED_TRACE(name);
        const Picture p = Load(name);
        ASSERT_GT(p.height, 0);
        const float r = float(p.height) * 0.5f;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float cx = std::clamp(px, r, float(p.width) - r);
                const float d = std::hypot(px - cx, py - r) - r;  // signed distance to the capsule's edge
                if (d < -0.75f) {
                    EXPECT_NE(p.At(x, y), 0) << "hole at " << x << "," << y;
                }
                if (d > 0.75f) {
                    EXPECT_EQ(p.At(x, y), 0) << "outside the capsule at " << x << "," << y;
                }
            }
        }
        // It reaches all four edges.
        EXPECT_NE(p.At(0, p.height / 2), 0);
        EXPECT_NE(p.At(p.width - 1, p.height / 2), 0);
        EXPECT_NE(p.At(p.width / 2, 0), 0);
        EXPECT_NE(p.At(p.width / 2, p.height - 1), 0);
    }
}

// The HUD adds the guns' colours into the gem tank's wells and the XP colours into the bar frame:
// over anything but black the gauges would show the wrong colour.
TEST_F(SpriteArt, GaugeWellsAreBlackBetweenLitRibs) {
    const Picture gems = Load("gui\\gem tank.bmp");
    ASSERT_EQ(gems.width, 31);
    for (int g = 0; g < 3; ++g) {
        for (int y = 1; y < 80; ++y) {
            for (int x = g * 11 + 1; x <= g * 11 + 7; ++x) ASSERT_EQ(gems.At(x, y), 0) << x << "," << y;
        }
        EXPECT_GT(Luma(gems.At(g * 11 + 9, 40)), 0.1f) << "rib after well " << g;
    }
    const Picture bar = Load("gui\\xpoff.bmp");
    ASSERT_EQ(bar.width, 62);
    float interior = 0.0f;
    for (int y = 1; y < 11; ++y) {
        for (int x = 1; x < 61; ++x) interior += Luma(bar.At(x, y));
    }
    EXPECT_LT(interior / (60.0f * 10.0f), 0.08f);
    EXPECT_GT(Luma(bar.At(10, 0)), 0.4f);
}

// Every lit pixel of a burst becomes a particle: the pool holds 6000 (3000 on small screens), and
// a burst goes off every 0.5 to 2 s for a 1.5 s life.
TEST_F(SpriteArt, BurstsStayInsideTheParticleBudget) {
    for (const char* burst : {"circle", "delta", "pentagon", "hexagon", "octagon", "star1", "star2", "ring"}) {
        const Picture p = Load(std::string("bursts\\") + burst + ".bmp");
        int lit = 0;
        for (uint16_t pixel : p.pixels) lit += pixel != 0;
        EXPECT_LE(lit, 1500) << burst;
        EXPECT_GE(lit, 300) << burst;
    }
}

// The layer interpolates a cloud's speed by its area, so equal areas would divide zero by zero;
// a cloud is copied opaque where it overlaps no other, so its rectangle's rim must be black.
TEST_F(SpriteArt, GasCloudsDifferInAreaAndAreBlackAtTheirRims) {
    std::set<int> areas;
    for (int i = 0; i < 13; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", i);
        SCOPED_TRACE(name);
        const Picture p = Load(name);
        ASSERT_GT(p.width, 0);
        EXPECT_TRUE(areas.insert(p.width * p.height).second) << "an area shared with another cloud";
        int brightest = 0, rim = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const int green = (p.At(x, y) >> 5) & 63;
                brightest = std::max(brightest, green);
                if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) rim = std::max(rim, green);
            }
        }
        EXPECT_LE(rim, 2);  // JPEG leaves a trace at most
        EXPECT_GT(brightest, 20);
    }
}

// The drifting pictures are blended in with add, subtract, or and xor: only black leaves the field
// alone, so they are black at their edges; halved, they must fit the 514 by 366 field.
TEST_F(SpriteArt, BackgroundsAreBlackAtTheirEdgesAndFitTheFieldHalved) {
    for (int i = 0; i < 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "background\\%02d.bmp", i);
        SCOPED_TRACE(name);
        const Picture p = Load(name);
        ASSERT_GT(p.width, 0);
        EXPECT_LE(p.width / 2, 514);
        EXPECT_LE(p.height / 2, 366);
        int lit = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) {
                    ASSERT_EQ(p.At(x, y), 0) << x << "," << y;
                }
                lit += Luma(p.At(x, y)) > 0.1f;
            }
        }
        EXPECT_GT(lit, p.width * p.height / 40);
    }
}

// The frame must leave the field dark (the game blacks it out anyway) and carry its sockets: the
// tank tubes are glass, not hull, where the liquid columns rise.
TEST_F(SpriteArt, FrameLeavesTheFieldBlackAndFramesIt) {
    const Picture border = Load("gui\\border.jpg");
    ASSERT_EQ(border.width, 640);
    float field = 0.0f, frame = 0.0f;
    int framePixels = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inField = x >= 66 && x < 574 && y >= 85 && y < 445;
            const bool inFrame = x < 60 || x >= 580 || y < 79 || y >= 451;
            if (inField) field = std::max(field, Luma(border.At(x, y)));
            if (inFrame) {
                frame += Luma(border.At(x, y));
                ++framePixels;
            }
        }
    }
    EXPECT_LT(field, 0.03f);
    EXPECT_GT(frame / float(framePixels), 0.08f);
}

// The animated pictures really move between frames.
TEST_F(SpriteArt, AnimationFramesDiffer) {
    std::set<std::vector<uint16_t>> saucers, eyes;
    for (int i = 0; i < 16; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "objects\\saucer%04d.bmp", i);
        saucers.insert(Load(name).pixels);
    }
    for (int i = 0; i < 5; ++i) eyes.insert(Load("gui\\eye0" + std::to_string(i) + ".bmp").pixels);
    EXPECT_EQ(saucers.size(), 16u);
    EXPECT_EQ(eyes.size(), 5u);
}

}  // namespace
