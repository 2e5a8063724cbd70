/*
 * Turns 16-bit pictures by a quarter, either copying everything or only what differs from a shadow
 * copy. Both public functions run Turn, whose Compare parameter settles at compile time whether
 * the shadow is used. Turn takes the whole 8 by 8 blocks tile by tile through TurnBlock and gives
 * the columns and rows left over at the right and bottom to TurnRowPart. When comparing, the parts
 * that report a change are gathered in a TurnedArea, in source coordinates.
 */
#include "engine/graphics/quarter_turn.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void TurnedArea::Add(int32_t l, int32_t t, int32_t r, int32_t b) {
    // An empty rectangle has to stay out of the union: adding (0, 0, 0, 0) to (8, 8, 16, 16) would
    // otherwise pull left and top to 0.
    if (l >= r || t >= b) return;
    // The first rectangle replaces the initial zeros; merged with them, every area would reach
    // back to (0, 0).
    if (IsEmpty()) {
        left = l, top = t, right = r, bottom = b;
        return;
    }
    if (l < left) left = l;
    if (t < top) top = t;
    if (r > right) right = r;
    if (b > bottom) bottom = b;
}

namespace {

// Eight 16-bit pixels fill one 128-bit register. kTile must stay a multiple of kBlock, or the last
// block of a tile would run into the next one, and kBlock must stay even, so that the pixel pairs
// of blocks and row parts lie on the same grid.
constexpr int32_t kBlock = 8;
// Tiles of 32 by 32 pixels: 32 source rows of 64 bytes and 32 destination rows of 64 bytes, whole
// cache lines that stay in the first-level cache while the tile is turned.
constexpr int32_t kTile = 32;

// Goes through memcpy because a pixel address need only be 2-byte aligned, and reading it through
// a uint32_t pointer would break the aliasing rules.
inline uint32_t LoadPair(const uint16_t* p) {
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Pixels [from, to) of source row y by themselves: pairs from `from` (which is even), then an odd
// last pixel alone. True when something changed.
template <bool Compare>
bool TurnRowPart(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source,
                 uint16_t* shadow, ptrdiff_t pitch, int32_t y, int32_t from, int32_t to) {
    // With columnStep 480 and rowStep 1, pixel (3, 2) lands at 3 * 480 + 2 = 1442: x picks the
    // destination row and y the place within it.
    const uint16_t* in = source + y * pitch;
    uint16_t* shadowRow = Compare ? shadow + y * pitch : nullptr;
    uint16_t* out = destination + y * rowStep;
    bool changed = false;
    int32_t x = from;
    for (; x + 2 <= to; x += 2) {
        if constexpr (Compare) {
            const uint32_t word = LoadPair(in + x);
            // An equal pair skips both the shadow and the destination. If only one of the two
            // pixels differs, both are written: shadow (5, 6) against source (5, 7) rewrites the 5
            // as well.
            if (word == LoadPair(shadowRow + x)) continue;
            std::memcpy(shadowRow + x, &word, sizeof word);
            changed = true;
        }
        out[x * columnStep] = in[x];
        out[(x + 1) * columnStep] = in[x + 1];
    }
    // Reached only when to - from is odd, which for the calls from Turn means an odd picture
    // width.
    if (x < to) {
        if constexpr (Compare) {
            // Returns changed and not false, because earlier pairs of this row may already have
            // been copied.
            if (in[x] == shadowRow[x]) return changed;
            shadowRow[x] = in[x];
            changed = true;
        }
        out[x * columnStep] = in[x];
    }
    return changed;
}

#if defined(__SSE2__)

// Eight rows of eight pixels turned into eight columns, in registers.
inline void Transpose8(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3, __m128i& r4, __m128i& r5, __m128i& r6,
                       __m128i& r7) {
    // Three rounds of interleaving double the run of joined rows each time. With a to h for the
    // rows r0 to r7, t0 starts a0 b0 a1 b1, u0 is a0 b0 c0 d0 a1 b1 c1 d1, and the last round
    // joins u0 with u4 into a0 to h0, the first column. The inputs are overwritten only in that
    // last round, when all of them have been read.
    const __m128i t0 = _mm_unpacklo_epi16(r0, r1), t1 = _mm_unpackhi_epi16(r0, r1);
    const __m128i t2 = _mm_unpacklo_epi16(r2, r3), t3 = _mm_unpackhi_epi16(r2, r3);
    const __m128i t4 = _mm_unpacklo_epi16(r4, r5), t5 = _mm_unpackhi_epi16(r4, r5);
    const __m128i t6 = _mm_unpacklo_epi16(r6, r7), t7 = _mm_unpackhi_epi16(r6, r7);
    const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
    const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
    const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
    const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
    r0 = _mm_unpacklo_epi64(u0, u4), r1 = _mm_unpackhi_epi64(u0, u4);
    r2 = _mm_unpacklo_epi64(u1, u5), r3 = _mm_unpackhi_epi64(u1, u5);
    r4 = _mm_unpacklo_epi64(u2, u6), r5 = _mm_unpackhi_epi64(u2, u6);
    r6 = _mm_unpacklo_epi64(u3, u7), r7 = _mm_unpackhi_epi64(u3, u7);
}

// The unaligned forms are needed because neither the pitch nor the steps promise 16-byte
// addresses.
inline __m128i Load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The changed pixels of `fresh` over `old`: a lane of `equal` set keeps the old pixel.
inline __m128i Keep(__m128i equal, __m128i old, __m128i fresh) {
    // _mm_andnot_si128 inverts its first operand, so fresh pixels pass exactly where equal is
    // clear.
    return _mm_or_si128(_mm_and_si128(equal, old), _mm_andnot_si128(equal, fresh));
}

// The 8 by 8 block with its top left at source (bx, by). Rows are taken bottom first when rowStep
// is -1, so that every turned row is stored in increasing address order.
template <bool Compare>
bool TurnBlock(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source, uint16_t* shadow,
               ptrdiff_t pitch, int32_t bx, int32_t by) {
    // With rowStep -1 the bottom source row has the lowest destination address. For by = 0, firstY
    // is 7 and out starts at offset -7 from row 0's place, so lanes 0 to 7 take the source rows 7
    // to 0.
    const int32_t firstY = rowStep > 0 ? by : by + kBlock - 1;
    const ptrdiff_t step = rowStep > 0 ? pitch : -pitch;
    const uint16_t* in = source + firstY * pitch + bx;
    __m128i r0 = Load(in), r1 = Load(in + step), r2 = Load(in + 2 * step), r3 = Load(in + 3 * step);
    __m128i r4 = Load(in + 4 * step), r5 = Load(in + 5 * step), r6 = Load(in + 6 * step), r7 = Load(in + 7 * step);
    uint16_t* out = destination + bx * columnStep + firstY * rowStep;
    if constexpr (Compare) {
        uint16_t* old = shadow + firstY * pitch + bx;
        // The comparison works on 32-bit lanes, the same pairs that TurnRowPart tests. One
        // differing pixel therefore clears the mask of both pixels in its pair.
        __m128i e0 = _mm_cmpeq_epi32(r0, Load(old)), e1 = _mm_cmpeq_epi32(r1, Load(old + step));
        __m128i e2 = _mm_cmpeq_epi32(r2, Load(old + 2 * step)), e3 = _mm_cmpeq_epi32(r3, Load(old + 3 * step));
        __m128i e4 = _mm_cmpeq_epi32(r4, Load(old + 4 * step)), e5 = _mm_cmpeq_epi32(r5, Load(old + 5 * step));
        __m128i e6 = _mm_cmpeq_epi32(r6, Load(old + 6 * step)), e7 = _mm_cmpeq_epi32(r7, Load(old + 7 * step));
        const __m128i all = _mm_and_si128(_mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3)),
                                          _mm_and_si128(_mm_and_si128(e4, e5), _mm_and_si128(e6, e7)));
        // The mask has one bit for each of the 16 bytes, so 0xFFFF means that all 64 pixels match;
        // the block is then left without a single write.
        if (_mm_movemask_epi8(all) == 0xFFFF) return false;
        // The shadow takes whole rows, which changes nothing for equal pairs. This must come
        // before the transposition, while r0 to r7 still hold source rows.
        Store(old, r0), Store(old + step, r1), Store(old + 2 * step, r2), Store(old + 3 * step, r3);
        Store(old + 4 * step, r4), Store(old + 5 * step, r5), Store(old + 6 * step, r6), Store(old + 7 * step, r7);
        // The masks are transposed like the pixels, so each mask lane follows its pixel to the
        // destination. The two pixels of a pair end up in the same lane of neighbouring registers.
        Transpose8(e0, e1, e2, e3, e4, e5, e6, e7);
        Transpose8(r0, r1, r2, r3, r4, r5, r6, r7);
        // Pixels of equal pairs are written back with the value just loaded, so this branch reads
        // the destination, unlike the plain copy below.
        Store(out, Keep(e0, Load(out), r0));
        Store(out + columnStep, Keep(e1, Load(out + columnStep), r1));
        Store(out + 2 * columnStep, Keep(e2, Load(out + 2 * columnStep), r2));
        Store(out + 3 * columnStep, Keep(e3, Load(out + 3 * columnStep), r3));
        Store(out + 4 * columnStep, Keep(e4, Load(out + 4 * columnStep), r4));
        Store(out + 5 * columnStep, Keep(e5, Load(out + 5 * columnStep), r5));
        Store(out + 6 * columnStep, Keep(e6, Load(out + 6 * columnStep), r6));
        Store(out + 7 * columnStep, Keep(e7, Load(out + 7 * columnStep), r7));
    } else {
        Transpose8(r0, r1, r2, r3, r4, r5, r6, r7);
        Store(out, r0), Store(out + columnStep, r1), Store(out + 2 * columnStep, r2), Store(out + 3 * columnStep, r3);
        Store(out + 4 * columnStep, r4), Store(out + 5 * columnStep, r5), Store(out + 6 * columnStep, r6);
        Store(out + 7 * columnStep, r7);
    }
    return true;
}

#else

template <bool Compare>
bool TurnBlock(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source, uint16_t* shadow,
               ptrdiff_t pitch, int32_t bx, int32_t by) {
    bool changed = false;
    // The |= runs TurnRowPart for every row; a short-circuiting || would leave out the rows after
    // the first changed one.
    for (int32_t y = by; y < by + kBlock; ++y)
        changed |= TurnRowPart<Compare>(destination, columnStep, rowStep, source, shadow, pitch, y, bx, bx + kBlock);
    return changed;
}

#endif

template <bool Compare>
TurnedArea Turn(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source,
                uint16_t* shadow, ptrdiff_t pitch, int32_t width, int32_t height) {
    TurnedArea changed;
    if (width <= 0 || height <= 0) return changed;
    // A width of 45 gives blockWidth 40: tiles cover columns 0 to 31 and 32 to 39, and columns 40
    // to 44 go to TurnRowPart. As blockWidth is even, those row parts start on a pair boundary.
    const int32_t blockWidth = width - width % kBlock;
    const int32_t blockHeight = height - height % kBlock;
    for (int32_t ty = 0; ty < blockHeight; ty += kTile) {
        const int32_t tyEnd = ty + kTile < blockHeight ? ty + kTile : blockHeight;
        for (int32_t tx = 0; tx < blockWidth; tx += kTile) {
            const int32_t txEnd = tx + kTile < blockWidth ? tx + kTile : blockWidth;
            for (int32_t by = ty; by < tyEnd; by += kBlock)
                for (int32_t bx = tx; bx < txEnd; bx += kBlock)
                    if (TurnBlock<Compare>(destination, columnStep, rowStep, source, shadow, pitch, bx, by))
                        changed.Add(bx, by, bx + kBlock, by + kBlock);
        }
        // The columns right of the last whole block, row by row.
        if (blockWidth < width)
            for (int32_t y = ty; y < tyEnd; ++y)
                if (TurnRowPart<Compare>(destination, columnStep, rowStep, source, shadow, pitch, y, blockWidth, width))
                    changed.Add(blockWidth, y, width, y + 1);
    }
    // These rows run over the full width, including the bottom right corner, because the
    // right-hand columns above stop at blockHeight. So no pixel is turned twice. A picture less
    // than 8 rows high is turned entirely here.
    for (int32_t y = blockHeight; y < height; ++y)
        if (TurnRowPart<Compare>(destination, columnStep, rowStep, source, shadow, pitch, y, 0, width))
            changed.Add(0, y, width, y + 1);
    // Without a comparison the gathered area means nothing, since TurnRowPart then returns false
    // even though it copied; the whole picture is reported instead.
    if constexpr (!Compare) changed = TurnedArea{0, 0, width, height};
    return changed;
}

}  // namespace

void TurnQuarter(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source,
                 ptrdiff_t sourcePitch, int32_t width, int32_t height) {
    // The null shadow is never dereferenced, as each access to it is compiled only for Compare.
    Turn<false>(destination, columnStep, rowStep, source, nullptr, sourcePitch, width, height);
}

TurnedArea TurnQuarterChanged(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source,
                              uint16_t* shadow, ptrdiff_t sourcePitch, int32_t width, int32_t height) {
    // The destination must already hold the turned shadow, because equal pairs are skipped without
    // looking at it. Afterwards the shadow equals the source over the whole block, ready for the
    // next call.
    return Turn<true>(destination, columnStep, rowStep, source, shadow, sourcePitch, width, height);
}
