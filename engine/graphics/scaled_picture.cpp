/*
 * Converts 16-bit pixels through a table of 65536 entries and scales them by nearest neighbour
 * into a destination buffer. Configure builds the colour table and the column map that Write
 * reads, so it has to run first, and again whenever the size, the area or the layout changes.
 * Write and AreaOf derive their edges from the same FirstColumn and FirstRow, so neighbouring
 * picture rectangles meet in the destination without gap or overlap.
 */
#include "engine/graphics/scaled_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The lowest set bit's place and the number of set bits of a contiguous mask.
int ShiftOf(uint32_t mask) { return mask == 0 ? 0 : __builtin_ctz(mask); }
int BitsOf(uint32_t mask) { return __builtin_popcount(mask); }

// The 8-bit channel is cut to the mask's width (a wider mask takes it in its top bits).
void Place(uint32_t mask, int& drop, int& shift) {
    // Mask 0xF800 has 5 bits: drop 3 and shift 11 turn 255 into 31 and then 0xF800. A 10-bit mask
    // at bit 20 gives drop 0 and shift 22. An empty mask drops all 8 bits, so that channel adds
    // nothing.
    const int bits = BitsOf(mask);
    drop = bits >= 8 ? 0 : 8 - bits;
    shift = ShiftOf(mask) + (bits > 8 ? bits - 8 : 0);
}

// Any size other than 4 or 2 is written as three bytes. The memcpy calls allow for pixels at
// unaligned addresses.
void StorePixel(uint8_t* at, uint32_t value, int bytes) {
    if (bytes == 4) {
        std::memcpy(at, &value, 4);
    } else if (bytes == 2) {
        const uint16_t half = static_cast<uint16_t>(value);
        std::memcpy(at, &half, 2);
    } else {
        // Three bytes, the low byte first as the machine's own order keeps them.
        at[0] = static_cast<uint8_t>(value);
        at[1] = static_cast<uint8_t>(value >> 8);
        at[2] = static_cast<uint8_t>(value >> 16);
    }
}

}  // namespace

void ScaledPicture::Configure(int width, int height, int areaLeft, int areaTop, int areaWidth, int areaHeight,
                              const PixelLayout& layout, const uint32_t* colours) {
    // One size below 1 zeroes all four, so testing width_ alone is enough for AreaOf, and through
    // it Write, to stop before any division.
    const bool usable = width > 0 && height > 0 && areaWidth > 0 && areaHeight > 0;
    width_ = usable ? width : 0;
    height_ = usable ? height : 0;
    areaLeft_ = areaLeft;
    areaTop_ = areaTop;
    areaWidth_ = usable ? areaWidth : 0;
    areaHeight_ = usable ? areaHeight : 0;
    layout_ = layout;
    if (colours != nullptr) {
        // A given table must have all 65536 entries. The masks of the layout, alpha included, are
        // not applied to it; only bytesPerPixel still matters.
        colours_.assign(colours, colours + 65536);
    } else {
        // Each channel widened to 8 bits rounded to nearest, then cut to the destination's width
        // and moved into place.
        uint32_t red[32], green[64], blue[32];
        int drop = 0, shift = 0;
        Place(layout.redMask, drop, shift);
        // Adding half the divisor rounds to nearest: 16 becomes (4080 + 15) / 31 = 132, while 0
        // stays 0 and 31 becomes 255.
        for (uint32_t v = 0; v < 32; ++v) red[v] = (((v * 255 + 15) / 31) >> drop) << shift;
        Place(layout.blueMask, drop, shift);
        for (uint32_t v = 0; v < 32; ++v) blue[v] = (((v * 255 + 15) / 31) >> drop) << shift;
        Place(layout.greenMask, drop, shift);
        for (uint32_t v = 0; v < 64; ++v) green[v] = (((v * 255 + 31) / 63) >> drop) << shift;
        for (uint32_t p = 0; p < 65536; ++p)
            colours_[p] = red[p >> 11] | green[(p >> 5) & 0x3F] | blue[p & 0x1F] | layout.alphaMask;
    }
    // For a picture 3 wide on an area 7 wide the map is 0, 0, 0, 1, 1, 2, 2. The product is taken
    // in 64 bits so that large sizes cannot overflow it.
    sourceColumn_.resize(static_cast<size_t>(areaWidth_));
    for (int x = 0; x < areaWidth_; ++x)
        sourceColumn_[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * width_ / areaWidth_);
}

int ScaledPicture::FirstColumn(int at) const {
    // Division rounded up, the inverse of the column map. With width 3 on 7, columns 1 and 2 start
    // at 3 and 5, and at = 3 gives 7, the end of the area.
    return static_cast<int>((static_cast<int64_t>(at) * areaWidth_ + width_ - 1) / width_);
}

int ScaledPicture::FirstRow(int at) const {
    // When shrinking, neighbouring rows can share a result: height 4 on 2 gives 0, 1, 1, 2, 2 for
    // at = 0 to 4, so rows 1 and 3 show nowhere.
    return static_cast<int>((static_cast<int64_t>(at) * areaHeight_ + height_ - 1) / height_);
}

PixelArea ScaledPicture::AreaOf(int left, int top, int right, int bottom) const {
    if (width_ == 0) return {};
    left = std::clamp(left, 0, width_), right = std::clamp(right, 0, width_);
    top = std::clamp(top, 0, height_), bottom = std::clamp(bottom, 0, height_);
    if (left >= right || top >= bottom) return {};
    return {areaLeft_ + FirstColumn(left), areaTop_ + FirstRow(top), areaLeft_ + FirstColumn(right),
            areaTop_ + FirstRow(bottom)};
}

PixelArea ScaledPicture::Write(const uint16_t* picture, int picturePitch, int left, int top, int right, int bottom,
                               uint8_t* destination, int pitch) const {
    const PixelArea area = AreaOf(left, top, right, bottom);
    if (area.IsEmpty()) return area;
    const int bytes = layout_.bytesPerPixel;
    const int firstX = area.left - areaLeft_, endX = area.right - areaLeft_;
    const size_t span = static_cast<size_t>(endX - firstX) * static_cast<size_t>(bytes);
    // AreaOf clipped only its own copies. The columns come back through area, but this loop walks
    // picture rows and needs top and bottom clipped itself.
    top = std::clamp(top, 0, height_), bottom = std::clamp(bottom, 0, height_);
    for (int y = top; y < bottom; ++y) {
        const int rowFrom = FirstRow(y), rowTo = FirstRow(y + 1);
        if (rowFrom >= rowTo) continue;  // a picture row that no destination row shows
        const uint16_t* source = picture + static_cast<ptrdiff_t>(y) * picturePitch;
        uint8_t* first = destination + static_cast<ptrdiff_t>(areaTop_ + rowFrom) * pitch +
                         static_cast<ptrdiff_t>(areaLeft_ + firstX) * bytes;
        // The map is indexed from the left edge of the area, as x is here, not from the left edge
        // of the destination.
        const int* column = sourceColumn_.data();
        if (bytes == 4) {
            for (int x = firstX; x < endX; ++x) {
                const uint32_t value = Convert(source[column[x]]);
                std::memcpy(first + static_cast<ptrdiff_t>(x - firstX) * 4, &value, 4);
            }
        } else {
            for (int x = firstX; x < endX; ++x)
                StorePixel(first + static_cast<ptrdiff_t>(x - firstX) * bytes, Convert(source[column[x]]), bytes);
        }
        // The rows that show the same picture row are copies of the first.
        for (int r = rowFrom + 1; r < rowTo; ++r)
            std::memcpy(first + static_cast<ptrdiff_t>(r - rowFrom) * pitch, first, span);
    }
    return area;
}
