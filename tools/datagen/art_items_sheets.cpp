// Review pictures of the item art, for the contact sheets only: every series as one strip of its
// frames, the ball under each of its overlays as the game stacks them, and the first frames as a
// 320 by 240 screen shows them (halved, nearest neighbour, as the game fits them there).
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "tools/datagen/art_items.h"

namespace datagen::items {

namespace {

struct Frames {
    std::string stem;  // the stored name up to the frame number
    std::vector<const Package::SheetPicture*> pictures;
};

bool IsItemArt(const std::string& name) {
    return name.rfind("powerups/", 0) == 0 || name.rfind("balls/", 0) == 0 || name.rfind("effects/", 0) == 0;
}

// The series in the order they were drawn; a still picture is a series of one.
std::vector<Frames> SeriesOf(const Package& package) {
    std::vector<Frames> series;
    std::map<std::string, size_t> index;
    for (const Package::SheetPicture& picture : package.SheetPictures()) {
        if (!IsItemArt(picture.name)) continue;
        std::string stem = picture.name.substr(0, picture.name.size() - 4);
        if (stem.size() > 2 && std::isdigit(static_cast<unsigned char>(stem.back())) &&
            std::isdigit(static_cast<unsigned char>(stem[stem.size() - 2]))) {
            stem.resize(stem.size() - 2);
        }
        const auto found = index.find(stem);
        if (found == index.end()) {
            index[stem] = series.size();
            series.push_back({stem, {&picture}});
        } else {
            series[found->second].pictures.push_back(&picture);
        }
    }
    return series;
}

// Pictures side by side on black, each keyed by black over what is already there.
bool Compose(const std::vector<const Package::SheetPicture*>& layers, bool sideBySide, Image* out) {
    int width = 0, height = 0;
    for (const Package::SheetPicture* p : layers) {
        width = sideBySide ? width + p->width : std::max(width, p->width);
        height = std::max(height, p->height);
    }
    if (!out->Create(width, height)) return false;
    std::fill(out->pixels, out->pixels + size_t(width) * size_t(height), uint16_t(0));
    int left = 0;
    for (const Package::SheetPicture* p : layers) {
        const int ox = sideBySide ? left : (width - p->width) / 2, oy = (height - p->height) / 2;
        for (int y = 0; y < p->height; ++y) {
            for (int x = 0; x < p->width; ++x) {
                const uint16_t pixel = p->pixels[size_t(y) * size_t(p->width) + size_t(x)];
                if (pixel != 0) out->pixels[size_t(oy + y) * size_t(width) + size_t(ox + x)] = pixel;
            }
        }
        left += p->width;
    }
    return true;
}

}  // namespace

void AddItemSheets(Package& package) {
    const std::vector<Frames> series = SeriesOf(package);
    const auto find = [&](const std::string& stem) -> const Frames* {
        for (const Frames& f : series) {
            if (f.stem == stem) return &f;
        }
        return nullptr;
    };
    std::vector<std::pair<std::string, Image>> strips, fitted, stacks;
    for (const Frames& f : series) {
        Image strip;
        if (f.pictures.size() > 1 && Compose(f.pictures, true, &strip)) {
            strips.emplace_back(f.stem + " (" + std::to_string(f.pictures.size()) + " frames)", std::move(strip));
        }
        Image first;
        if (Compose({f.pictures.front()}, false, &first) &&
            first.Resize(std::max(1, first.width / 2), std::max(1, first.height / 2), kResizeNearest)) {
            fitted.emplace_back(f.pictures.front()->name, std::move(first));
        }
    }
    const Frames* ball = find("balls/ball00");
    if (ball != nullptr) {
        for (const char* overlay : {"balls/madball", "balls/ballfast", "balls/ballslow", "effects/elec"}) {
            const Frames* top = find(overlay);
            Image stack;
            if (top != nullptr && Compose({ball->pictures.front(), top->pictures.front()}, false, &stack)) {
                stacks.emplace_back(std::string("the ball under ") + overlay, std::move(stack));
            }
        }
    }
    // Handed over only now: adding sheet pictures moves the ones read above.
    for (auto& [caption, image] : strips) package.AddSheetPicture("items", caption, image);
    for (auto& [caption, image] : stacks) package.AddSheetPicture("items", caption, image);
    for (auto& [caption, image] : fitted) package.AddSheetPicture("items-fit-320x240", caption, image);
}

}  // namespace datagen::items
