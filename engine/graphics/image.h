#pragma once

#include <cstdint>

// Pixels are RGB 565: red in bits 15-11, green in bits 10-5, blue in bits 4-0.
// The transparent colour of the game's art (full red and blue, no green).
constexpr uint16_t kColourKey = 0xF81F;

// How BlitBlendRect and FillRectBlend combine a source colour with the destination, channel by
// channel (Invert writes the complement of the source and ignores the destination).
enum class BlendMode : int32_t { Add = 0, Subtract = 1, And = 2, Or = 3, Xor = 4, Invert = 5 };

// Flags of Image::Resize. Without either, an exact halving averages 2 x 2 blocks and every other
// size is sampled bilinearly in fixed point.
constexpr uint32_t kResizeNearest = 1;
constexpr uint32_t kResizeFloatBilinear = 4;

// The program's one kind of picture: a 16-bit surface that is both the target of every drawing
// operation and the source of every blit. Rows are stored top row first with a stride of exactly
// the width.
//
// The image owns its pixel buffer (an array allocated with new[]). Memory that must not be
// deleted, such as the display's own pixels, is attached and then detached again before the image
// is freed or destroyed.
//
// Clipping: blits, fills and single points stay inside the clip rectangle; spans, outlines, discs
// and quadrilaterals stay inside the image bounds only. Translucency everywhere is the 565 blend
// of blend565.h with a weight of alpha >> 2 out of 64, and alpha 255 stores the colour as it is.
// Drawing never fails: whatever lies outside the bounds is dropped, and an empty image (or an
// empty source) draws nothing.
//
// No virtual operations: BitmapFont derives from it and the fields are read directly.
class Image {
public:
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t* pixels = nullptr;  // width * height pixels, null when empty
    // First column and row that drawing may touch, and one past the last.
    uint16_t clipLeft = 0;
    uint16_t clipTop = 0;
    uint16_t clipRight = 0;
    uint16_t clipBottom = 0;

    // Constant-initialised, so global images exist before any constructor runs.
    constexpr Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // ---- Life cycle ----

    // A new buffer of w x h pixels with undefined contents. A zero width or height gives an empty
    // image (true). Sizes beyond 0..65535 or a failed allocation give false and an empty image.
    bool Create(int32_t w, int32_t h);
    // Create, then a copy of w x h pixels from src. src may point into this image's own pixels.
    bool CreateFromPixels(const uint16_t* src, int32_t w, int32_t h);
    // An independent copy of src's size and pixels; the clip rectangle is the whole image.
    bool CopyFrom(const Image& src);
    // Takes ownership of a buffer of w x h pixels allocated with new[] (a decoder's output) without
    // copying. A buffer the image held before is deleted (detach memory the image must not delete
    // first). A null buffer or a size beyond 1..65535 is refused: false, nothing changes and the
    // caller still owns the buffer.
    bool Attach(uint16_t* buffer, int32_t w, int32_t h);
    // Forgets the buffer without deleting it; the image becomes empty.
    void Detach();
    // Deletes the buffer; the image becomes empty.
    void Free();

    bool IsEmpty() const { return pixels == nullptr; }

    // ---- Clip rectangle ----

    // True when the clip rectangle is not the whole image.
    bool HasClip() const;
    // Narrows drawing to [left, right) x [top, bottom), cut to the image.
    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ResetClipRect();

    // ---- Fills and single pixels (clip rectangle) ----

    void Clear();
    void Fill(uint16_t colour);
    // The half-open rectangle [left, right) x [top, bottom), stored at alpha 255, else blended.
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour, uint8_t alpha);
    // Combines the colour into every pixel of the rectangle (no pixel is skipped).
    void FillRectBlend(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour, BlendMode mode);
    void ReplaceColour(uint16_t from, uint16_t to);
    void PutPixel(int32_t x, int32_t y, uint16_t colour);
    void BlendPixel(int32_t x, int32_t y, uint16_t colour, uint8_t alpha);
    // 0 outside the clip rectangle.
    uint16_t GetPixel(int32_t x, int32_t y) const;

    // ---- Blits: this image is the destination (clip rectangle) ----
    // (sx, sy, sw, sh) selects a source rectangle, cut to the source; (dx, dy) places its top-left
    // corner. Source pixels outside the source image are never read.

    void BlitRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy);
    void Blit(const Image& src, int32_t dx, int32_t dy);
    // Skips source pixels equal to key.
    void BlitKeyedRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                       uint16_t key);
    void BlitKeyed(const Image& src, int32_t dx, int32_t dy, uint16_t key);
    // Constant alpha: 0 draws nothing, 255 is the opaque blit.
    void BlitAlphaRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                       uint8_t alpha);
    void BlitAlpha(const Image& src, int32_t dx, int32_t dy, uint8_t alpha);
    void BlitAlphaKeyedRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                            uint8_t alpha, uint16_t key);
    void BlitAlphaKeyed(const Image& src, int32_t dx, int32_t dy, uint8_t alpha, uint16_t key);
    // Texture pixels blended by a per-pixel weight (mask AND 31) * 2 out of 64; a mask pixel of 0
    // leaves the destination alone. Nothing is drawn unless texture and mask have the same size.
    void BlitAlphaMask(const Image& texture, const Image& mask, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                       int32_t dx, int32_t dy);
    // The same with a constant colour in place of the texture.
    void FillThroughMask(const Image& mask, uint16_t colour, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
                         int32_t dy);
    // Per-channel combine. Add, Subtract and Or skip source pixels equal to 0; an unknown mode
    // draws nothing.
    void BlitBlendRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                       BlendMode mode);
    void BlitBlend(const Image& src, int32_t dx, int32_t dy, BlendMode mode);
    // The whole source scaled to w x h at (x, y) by nearest-neighbour sampling; with useKey source
    // pixels equal to key are skipped, below alpha 255 the pixels are blended.
    void StretchBlit(const Image& src, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t key, uint8_t alpha,
                     bool useKey);

    // ---- Spans and shapes: image bounds, except the point-wise DrawLine and DrawCircle ----

    // Row y, columns [x1, x2).
    void HLine(int32_t y, int32_t x1, int32_t x2, uint16_t colour, uint8_t alpha);
    // Column x, rows [y1, y2).
    void VLine(int32_t x, int32_t y1, int32_t y2, uint16_t colour, uint8_t alpha);
    // Opaque line from (x1, y1) towards (x2, y2), the end point excluded (clip rectangle).
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
    // One-pixel outline of [left, right) x [top, bottom).
    void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour, uint8_t alpha);
    // Circle outline of radius r (clip rectangle).
    void DrawCircle(int32_t cx, int32_t cy, int32_t r, uint16_t colour, uint8_t alpha);
    // Filled disc of radius r; every pixel is drawn exactly once, so translucent discs are even.
    void FillCircle(int32_t cx, int32_t cy, int32_t r, uint16_t colour, uint8_t alpha);
    // Filled convex quadrilateral with its vertices in clockwise screen order (counter-clockwise
    // draws nothing). Degenerate and far-out vertices are drawn as far as they cover the image.
    void FillQuad(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                  uint16_t colour, uint8_t alpha);

    // Rescales the image's own pixels to w x h (flags: kResizeNearest, kResizeFloatBilinear).
    // True when done or when the size is already w x h. A size beyond 1..65535, an empty image or
    // a failed allocation gives false and leaves the image as it was.
    bool Resize(int32_t w, int32_t h, uint32_t flags);
};

// The frame being drawn.
extern Image backBuffer;
// The last presented frame, against which a new frame is compared so that only changed pixels
// are presented (holds pixels only while frame comparison is on).
extern Image screenCache;
