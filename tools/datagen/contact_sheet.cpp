/*
 * Lays pictures out in rows and paints them with frames and captions into one RGB buffer. The work
 * runs in two passes: the first measures a cell for every picture and fixes its place, because the
 * sheet's size must be known before its buffer exists; the second paints at those places. The
 * cells, places and pictures share one index, so their order must not change between the passes.
 */
#include "tools/datagen/contact_sheet.h"

#include <algorithm>

#include "tools/datagen/label_font.h"

namespace datagen {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 12;
constexpr int kMinimumSheetWidth = 1024;
constexpr int kLineHeight = kLabelGlyphHeight + 3;
constexpr int kCaptionLines = 2;
constexpr uint32_t kGround = 0x303030;
constexpr uint32_t kFrame = 0x707070;
constexpr uint32_t kInk = 0xE8E8E8;

struct Cell {
    int width = 0, height = 0, zoom = 1;
    std::string name, size;
};

// One advance for each byte, the same step by which Sheet::Text moves, so measured and drawn
// widths agree.
int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * kLabelAdvance; }

// The pixel buffer while the sheet is painted. The drawing methods all go through Put, which drops
// pixels outside the buffer, so none of them needs bounds checks of its own.
class Sheet {
public:
    Sheet(int width, int height) : picture_{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)} {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) Put(x, y, kGround);
        }
    }

    void Put(int x, int y, uint32_t rgb) {
        if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
        uint8_t* p = &picture_.rgb[(size_t(y) * size_t(picture_.width) + size_t(x)) * 3];
        p[0] = static_cast<uint8_t>(rgb >> 16);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb);
    }

    void Text(int x, int y, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            for (int column = 0; column < kLabelGlyphWidth; ++column) {
                // A glyph is stored by columns, with bit 0 as the top row.
                const uint8_t bits = LabelGlyphColumn(static_cast<unsigned char>(text[i]), column);
                for (int row = 0; row < kLabelGlyphHeight; ++row) {
                    if ((bits >> row) & 1) Put(x + static_cast<int>(i) * kLabelAdvance + column, y + row, kInk);
                }
            }
        }
    }

    void Frame(int left, int top, int right, int bottom) {  // inclusive edges
        for (int x = left; x <= right; ++x) {
            Put(x, top, kFrame);
            Put(x, bottom, kFrame);
        }
        for (int y = top; y <= bottom; ++y) {
            Put(left, y, kFrame);
            Put(right, y, kFrame);
        }
    }

    void Picture(int left, int top, const Package::SheetPicture& picture, int zoom) {
        for (int y = 0; y < picture.height * zoom; ++y) {
            for (int x = 0; x < picture.width * zoom; ++x) {
                const uint16_t p = picture.pixels[size_t(y / zoom) * size_t(picture.width) + size_t(x / zoom)];
                // Widens 5-6-5 bits to 8 bits a channel by repeating the top bits in the low ones,
                // so that full intensity stays full: red 31 gives 248 | 7 = 255, where a plain
                // shift would stop at 248.
                const uint32_t r = ((p >> 11) << 3) | (p >> 13), g = (((p >> 5) & 63) << 2) | ((p >> 9) & 3),
                               b = ((p & 31) << 3) | ((p >> 2) & 7);
                Put(left + x, top + y, (r << 16) | (g << 8) | b);
            }
        }
    }

    // Moves the buffer out, so this must be the last call on the sheet.
    RgbPicture Take() { return std::move(picture_); }

private:
    RgbPicture picture_;
};

}  // namespace

int SheetZoom(int width, int height) {
    // The longer side decides: 16 pixels are shown as 64, 17 as 34, 40 as 80, and 41 stay 41.
    const int side = std::max(width, height);
    return side <= 16 ? 4 : side <= 40 ? 2 : 1;
}

RgbPicture DrawContactSheet(const std::string& title, const std::vector<const Package::SheetPicture*>& pictures,
                            std::vector<SheetPlacement>* placements) {
    std::vector<Cell> cells;
    int widest = 0;
    for (const Package::SheetPicture* picture : pictures) {
        Cell cell;
        cell.zoom = SheetZoom(picture->width, picture->height);
        cell.name = picture->name;
        cell.size = std::to_string(picture->width) + " x " + std::to_string(picture->height);
        if (cell.zoom > 1) cell.size += ", shown x" + std::to_string(cell.zoom);
        // The 2 is the frame, one pixel on either side; a caption wider than the picture widens
        // the cell, so neighbouring captions don't run into each other.
        cell.width = std::max({picture->width * cell.zoom + 2, TextWidth(cell.name), TextWidth(cell.size)});
        // Two frame rows, four blank rows, then the caption lines; captionTop below uses the same
        // offsets.
        cell.height = picture->height * cell.zoom + 2 + 4 + kCaptionLines * kLineHeight;
        widest = std::max(widest, cell.width);
        cells.push_back(cell);
    }
    const std::string heading = title + " - " + std::to_string(pictures.size()) + " pictures";
    // Wide enough for the widest cell between the margins, so any cell fits on a row of its own.
    const int width = std::max({kMinimumSheetWidth, widest + 2 * kMargin, TextWidth(heading) + 2 * kMargin});

    // Rows of cells, each row as tall as its tallest cell.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kMargin, y = kMargin + kLineHeight + kGap, rowHeight = 0;
    for (const Cell& cell : cells) {
        // The first test keeps a row from being closed while it is empty. On a sheet 1024 wide the
        // limit is 1016: after a cell of 500 the next starts at 520, and another 500 would end at
        // 1020, so it wraps.
        if (x > kMargin && x + cell.width > width - kMargin) {
            x = kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += cell.width + kGap;
        rowHeight = std::max(rowHeight, cell.height);
    }
    // The last row is never closed by the loop, so its height is added here; without pictures it
    // is 0 and only the heading remains.
    const int height = y + rowHeight + kMargin;

    Sheet sheet(width, height);
    sheet.Text(kMargin, kMargin, heading);
    if (placements != nullptr) placements->clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const Package::SheetPicture& picture = *pictures[i];
        const int shownWidth = picture.width * cell.zoom, shownHeight = picture.height * cell.zoom;
        // The edges are inclusive, hence + 1: a picture shown 64 wide has its frame at columns 0
        // and 65 of the cell and its pixels at 1 to 64.
        sheet.Frame(places[i].x, places[i].y, places[i].x + shownWidth + 1, places[i].y + shownHeight + 1);
        sheet.Picture(places[i].x + 1, places[i].y + 1, picture, cell.zoom);
        const int captionTop = places[i].y + shownHeight + 2 + 4;
        sheet.Text(places[i].x, captionTop, cell.name);
        sheet.Text(places[i].x, captionTop + kLineHeight, cell.size);
        if (placements != nullptr) placements->push_back({places[i].x + 1, places[i].y + 1, cell.zoom});
    }
    return sheet.Take();
}

}  // namespace datagen
