// Contact-sheet pictures that are not files of the package: a mock game screen composed from the
// very pictures the game loads, placed where the game places them, so the layout can be judged at
// a glance; and the pictures as a 320 by 240 screen fits them.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/resources/bmp_codec.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_sprites.h"
#include "tools/datagen/art_sprites_layout.h"

namespace datagen::art {

namespace {

using namespace layout;

// Blits a picture by name when it was made: opaque, keyed by black, or added.
enum class Put { Opaque, Keyed, Added };

void Place(Image& screen, const SpriteOutput& out, const std::string& name, int x, int y, Put put) {
    const Image* image = out.Find(name);
    if (image == nullptr) return;
    switch (put) {
        case Put::Opaque: screen.Blit(*image, x, y); break;
        case Put::Keyed: screen.BlitKeyed(*image, x, y, 0); break;
        case Put::Added: screen.BlitBlend(*image, x, y, BlendMode::Add); break;
    }
}

void PlaceCentred(Image& screen, const SpriteOutput& out, const std::string& name, int cx, int cy, Put put) {
    const Image* image = out.Find(name);
    if (image != nullptr) Place(screen, out, name, cx - image->width / 2, cy - image->height / 2, put);
}

bool ToImage(const Canvas& canvas, Image* image) { return ToBlackKeyedImage(canvas, image); }

// A picture another module has already put in the package (the generator runs the brick and item
// art first), decoded as the game reads it; false when it is not there.
bool FromPackage(const Package& package, const std::string& dataName, Image* out) {
    const std::string stored = StoredName(dataName);
    for (const Package::Entry& entry : package.Entries()) {
        if (entry.name != stored) continue;
        uint16_t* pixels = nullptr;
        int32_t width = 0, height = 0;
        if (Failed(DecodeBmp(entry.bytes.data(), int32_t(entry.bytes.size()), &pixels, &width, &height))) return false;
        if (out->Attach(pixels, width, height)) return true;
        delete[] pixels;
        return false;
    }
    return false;
}

// A grey cloud tinted as a level would tint it, then added.
void AddTintedCloud(Image& screen, const SpriteOutput& out, const std::string& name, int x, int y, Rgb hue) {
    const Image* cloud = out.Find(name);
    if (cloud == nullptr) return;
    Image tinted;
    if (!tinted.CopyFrom(*cloud)) return;
    for (int i = 0; i < tinted.width * tinted.height; ++i) {
        const float grey = float((tinted.pixels[i] >> 5) & 63) / 63.0f;
        tinted.pixels[i] = grey > 0.0f ? To565(hue * (grey * 1.4f)) : 0;
    }
    screen.BlitBlend(tinted, x, y, BlendMode::Add);
}

// A new-ball bolt from a root to the ball, stamped along a zigzag as the game stamps it.
void StampBolt(Image& screen, const SpriteOutput& out, const std::string& stamp, float x0, float y0, float x1, float y1,
               float spacing, float seed) {
    const Image* image = out.Find(stamp);
    if (image == nullptr) return;
    const float length = std::hypot(x1 - x0, y1 - y0);
    const float nx = -(y1 - y0) / length, ny = (x1 - x0) / length;
    for (float s = 0.0f; s <= length; s += spacing) {
        const float t = s / length;
        const float wobble =
            (std::sin(t * 23.0f + seed) * 5.0f + std::sin(t * 61.0f + seed * 2.0f) * 2.0f) * std::sin(t * 3.14159f);
        const int x = int(x0 + (x1 - x0) * t + nx * wobble) - image->width / 2;
        const int y = int(y0 + (y1 - y0) * t + ny * wobble) - image->height / 2;
        screen.BlitBlend(*image, x, y, BlendMode::Add);
    }
}

// The frame and the empty field, and behind the bricks a drifting picture, shrunk and darkened as
// the game does, and gas.
void MockBackground(Image& screen, SpriteOutput& out) {
    Place(screen, out, "gui\\border.jpg", 0, 0, Put::Opaque);
    screen.FillRect(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, 0, 255);
    if (const Image* picture = out.Find("background\\06.bmp")) {
        Image copy;
        if (copy.CopyFrom(*picture) && copy.Resize(picture->width * 2 / 5, picture->height * 2 / 5, 0)) {
            copy.FillRect(0, 0, copy.width, copy.height, 0, 128);
            screen.BlitBlend(copy, 380, 230, BlendMode::Add);
        }
    }
    AddTintedCloud(screen, out, "spacegas\\09.jpg", 90, 260, Hex(0x8040C0));
    AddTintedCloud(screen, out, "spacegas\\04.jpg", 300, 150, Hex(0x2080A0));
}

// A few rows of bricks on the level grid: the brick art's own when it is there, else plain slabs of
// the same size.
void MockBricks(Image& screen, SpriteOutput& out) {
    static const char* const kRowLooks[] = {"bricks\\b_red.bmp", "bricks\\b_yellow.bmp", "bricks\\b_green.bmp",
                                            "bricks\\b_blue.bmp"};
    static const uint32_t kRowColours[] = {0xE04040, 0xE0A030, 0x40C060, 0x4080E0};
    for (int row = 0; row < 4; ++row) {
        Image look;
        if (FromPackage(out.package(), kRowLooks[row], &look)) {
            for (int column = 2; column < 19; ++column) {
                screen.BlitKeyed(look, 81 + 25 * column - look.width / 2,
                                 480 - (203 + 14 * (8 + row)) - look.height / 2, look.pixels[0]);
            }
            continue;
        }
        Canvas bricks(640, 16);
        for (int column = 2; column < 19; ++column) {
            PaintBrick(bricks, {float(81 + 25 * column), 8.0f}, {12.0f, 6.5f}, Hex(kRowColours[row]), 2.5f);
        }
        Image strip;
        if (ToImage(bricks, &strip)) screen.BlitKeyed(strip, 0, 480 - (203 + 14 * (8 + row)) - 8, 0);
    }
    PlaceCentred(screen, out, "gui\\brick star.bmp", 81 + 25 * 9, 480 - (203 + 14 * 9), Put::Keyed);
}

// The HUD: tanks at 70% and 45% over the item art's tank liquids, lamps, eye, gem tank with its
// gauges, XP bars, the medal.
void MockHud(Image& screen, SpriteOutput& out) {
    const int fills[2] = {kTankHeight * 70 / 100, kTankHeight * 45 / 100};
    const char* tanks[2] = {"gui\\tankRed.bmp", "gui\\tankBlue.bmp"};
    const int tankX[2] = {kLeftTankX, kRightTankX};
    for (int i = 0; i < 2; ++i) {
        if (const Image* tank = out.Find(tanks[i])) {
            screen.BlitRect(*tank, 0, tank->height - fills[i], tank->width, fills[i], tankX[i], kTankBottom - fills[i]);
        }
    }
    for (const auto& liquid : {std::pair<const char*, int>{"effects\\liqr0000.bmp", kLeftLiquidX},
                               std::pair<const char*, int>{"effects\\liqy0000.bmp", kRightLiquidX}}) {
        Image picture;
        if (FromPackage(out.package(), liquid.first, &picture)) {
            screen.Blit(picture, liquid.second - picture.width / 2, kLiquidY - picture.height / 2);
        }
    }
    Place(screen, out, "gui\\led on.bmp", kLamps[0][0], kLamps[0][1], Put::Keyed);
    Place(screen, out, "gui\\led on.bmp", kLamps[1][0], kLamps[1][1], Put::Keyed);
    Place(screen, out, "gui\\led off.bmp", kLamps[2][0], kLamps[2][1], Put::Keyed);
    PlaceCentred(screen, out, "gui\\eye03.bmp", kEyeX, kEyeY, Put::Keyed);
    Place(screen, out, "gui\\gem tank.bmp", kGemTankX, kGemTankY, Put::Opaque);
    const uint16_t gauges[3] = {0x0640, 0x0659, 0xC819};
    const int ammo[3] = {80, 35, 60};
    for (int g = 0; g < 3; ++g) {
        const int x = kGemTankX + g * 11, top = kGemTankY + 80 - 80 * ammo[g] / 100;
        screen.FillRectBlend(x + 1, top + 1, x + 8, kGemTankY + 80, gauges[g], BlendMode::Add);
    }
    static const uint8_t kXpColours[5][3] = {
        {53, 93, 207}, {64, 198, 39}, {247, 243, 32}, {205, 43, 238}, {246, 42, 18}};
    const int xpFill[5] = {30, 61, 12, 45, 20};
    for (int i = 0; i < 5; ++i) {
        const int x = kXpBarX[i];
        Place(screen, out, "gui\\xpoff.bmp", x, kXpBarY, Put::Opaque);
        const uint16_t colour =
            uint16_t(((kXpColours[i][0] >> 3) << 11) | ((kXpColours[i][1] >> 2) << 5) | (kXpColours[i][2] >> 3));
        screen.FillRectBlend(x + 1, kXpBarY + 1, x + 1 + xpFill[i], kXpBarY + kXpBarHeight - 1, colour, BlendMode::Add);
    }
    Place(screen, out, "gui\\xp bar glow.bmp", kXpBarX[1] - 7, kXpBarY - 6, Put::Added);
    Place(screen, out, "gui\\trophy small gold.bmp", kMedalX, kMedalY, Put::Keyed);
}

// The new ball materialising between the two tanks' bolts, the paddle with the zapper, the saucer
// crossing, the creature peeking in at the left.
void MockPlayers(Image& screen, SpriteOutput& out) {
    Canvas ballCanvas(16, 16);
    PaintBall(ballCanvas, {8.0f, 8.0f}, 7.0f, Hex(0x80C0FF), 0.0f);
    Image ball;
    const float ballX = 320.0f, ballY = 345.0f;
    StampBolt(screen, out, "gui\\bolt red.bmp", float(kLeftRootX), float(kRootY), ballX, ballY, 4.0f, 1.0f);
    StampBolt(screen, out, "gui\\bolt red small.bmp", float(kLeftRootX), float(kRootY), ballX, ballY, 2.0f, 4.0f);
    StampBolt(screen, out, "gui\\bolt blue.bmp", ballX, ballY, float(kRightRootX), float(kRootY), 4.0f, 2.0f);
    StampBolt(screen, out, "gui\\bolt blue small.bmp", ballX, ballY, float(kRightRootX), float(kRootY), 2.0f, 7.0f);
    if (FromPackage(out.package(), "balls\\ball0000.bmp", &ball) || ToImage(ballCanvas, &ball)) {
        screen.BlitKeyed(ball, int(ballX) - ball.width / 2, int(ballY) - ball.height / 2, 0);
    }
    if (const Image* pad = out.Find("gui\\pad2.bmp")) {
        const int x = 250;
        Place(screen, out, "gui\\pad2.bmp", x - pad->width / 2, kPaddleRow - pad->height / 2, Put::Keyed);
        PlaceCentred(screen, out, "gui\\blasterZapper.bmp", x - pad->width * 4 / 10, kPaddleRow, Put::Keyed);
        PlaceCentred(screen, out, "gui\\blasterZapper.bmp", x + pad->width * 4 / 10, kPaddleRow, Put::Keyed);
        PlaceCentred(screen, out, "gui\\tractor left.bmp", x - pad->width / 2 - 3, kPaddleRow, Put::Keyed);
        PlaceCentred(screen, out, "gui\\tractor right.bmp", x + pad->width / 2 + 3, kPaddleRow, Put::Keyed);
    }
    PlaceCentred(screen, out, "objects\\saucer0000.bmp", 430, kSaucerRow, Put::Keyed);
    if (const Image* creature = out.Find("gui\\zumbo left.bmp")) {
        const int shown = creature->width * 6 / 10;
        screen.BlitKeyedRect(*creature, creature->width - shown, 0, shown, creature->height, kCreatureLeftX,
                             kCreatureTop, 0);
    }
}

void MockScreen(SpriteOutput& out) {
    Image screen;
    if (!screen.Create(640, 480)) return;
    screen.Fill(0);
    MockBackground(screen, out);
    MockBricks(screen, out);
    MockHud(screen, out);
    MockPlayers(screen, out);
    out.package().AddSheetPicture("gui-play", "mock game screen (640 x 480)", screen);

    // The same screen halved, for a first look at how a small screen reads.
    Image half;
    if (half.CopyFrom(screen) && half.Resize(320, 240, 0))
        out.package().AddSheetPicture("gui-play", "mock game screen halved", half);
}

// The pictures as a 320 by 240 screen fits them: halved (smoothly for JPEGs, by nearest
// neighbour otherwise), except those the game never resizes.
void FittedToSmallScreen(SpriteOutput& out) {
    const char* names[] = {"gui\\pad1.bmp",
                           "gui\\pad2.bmp",
                           "gui\\pad3.bmp",
                           "gui\\small pad1.bmp",
                           "gui\\small pad2.bmp",
                           "gui\\small pad3.bmp",
                           "gui\\pad glow.bmp",
                           "gui\\xp indicator.bmp",
                           "gui\\blasterZapper.bmp",
                           "gui\\blasterGluon.bmp",
                           "gui\\blasterLaser.bmp",
                           "gui\\blasterCannon.bmp",
                           "gui\\tractor left.bmp",
                           "gui\\tankRed.bmp",
                           "gui\\led on.bmp",
                           "gui\\led off.bmp",
                           "gui\\eye00.bmp",
                           "gui\\eye04.bmp",
                           "gui\\gem tank.bmp",
                           "gui\\xpoff.bmp",
                           "gui\\trophy small gold.bmp",
                           "gui\\good item highlight.bmp",
                           "gui\\bad item highlight.bmp",
                           "gui\\small brick star.bmp",
                           "gui\\bolt red.bmp",
                           "gui\\bolt green small.bmp",
                           "gui\\zumbo left.bmp",
                           "objects\\saucer0000.bmp",
                           "bursts\\star1.bmp",
                           "gui\\border bottom.jpg"};
    for (const char* name : names) {
        const Image* image = out.Find(name);
        if (image == nullptr) continue;
        const std::string n = name;
        Image fitted;
        if (!fitted.CopyFrom(*image)) continue;
        const bool neverResized =
            n.find("gui\\small") != std::string::npos || n.find("gui\\brick star") != std::string::npos;
        const bool jpeg = n.find(".jpg") != std::string::npos;
        if (!neverResized)
            fitted.Resize(std::max(1, image->width / 2), std::max(1, image->height / 2), jpeg ? 0 : kResizeNearest);
        out.package().AddSheetPicture("gui-fit-320x240", n, fitted);
    }
}

}  // namespace

void AddSpriteSheets(SpriteOutput& out) {
    MockScreen(out);
    FittedToSmallScreen(out);
}

}  // namespace datagen::art
