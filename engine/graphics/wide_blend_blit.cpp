#include "engine/graphics/wide_blend_blit.h"

#include "engine/graphics/image_blend.h"
#include "engine/graphics/image_clip.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GLIMMERBALL_AVX2_BLEND 1
#endif

namespace {

#if defined(__SSE2__)
// Each channel is moved to the top of its own 16-bit lane, where the unsigned saturating add or
// subtract of the processor clamps it at its limit (a red sum of 32 or more saturates the lane,
// and the mask keeps 31), and is moved back.
template <BlendMode kMode>
inline __m128i SaturateChannels8(__m128i d, __m128i s) {
    const __m128i red = _mm_set1_epi16(static_cast<int16_t>(0xF800));
    const __m128i greenTop = _mm_set1_epi16(static_cast<int16_t>(0xFC00));
    const __m128i green = _mm_set1_epi16(0x07E0);
    auto op = [](__m128i a, __m128i b) {
        if constexpr (kMode == BlendMode::Add) {
            return _mm_adds_epu16(a, b);
        } else {
            return _mm_subs_epu16(a, b);
        }
    };
    const __m128i r = _mm_and_si128(op(_mm_and_si128(d, red), _mm_and_si128(s, red)), red);
    const __m128i g = _mm_and_si128(
        _mm_srli_epi16(op(_mm_and_si128(_mm_slli_epi16(d, 5), greenTop), _mm_and_si128(_mm_slli_epi16(s, 5), greenTop)),
                       5),
        green);
    const __m128i b = _mm_srli_epi16(op(_mm_slli_epi16(d, 11), _mm_slli_epi16(s, 11)), 11);
    return _mm_or_si128(_mm_or_si128(r, g), b);
}

// Or and Xor work on whole pixels.
template <BlendMode kMode>
inline __m128i Combine8(__m128i d, __m128i s) {
    if constexpr (kMode == BlendMode::Or) {
        return _mm_or_si128(d, s);
    } else if constexpr (kMode == BlendMode::Xor) {
        return _mm_xor_si128(d, s);
    } else {
        return SaturateChannels8<kMode>(d, s);
    }
}
#endif

#if defined(GLIMMERBALL_AVX2_BLEND)
// The same on sixteen pixels, for processors that have AVX2 (the build targets plain x86-64, so it
// is chosen at run time).
template <BlendMode kMode>
__attribute__((target("avx2"))) inline __m256i SaturatingOp16(__m256i a, __m256i b) {
    if constexpr (kMode == BlendMode::Add) {
        return _mm256_adds_epu16(a, b);
    } else {
        return _mm256_subs_epu16(a, b);
    }
}

template <BlendMode kMode>
__attribute__((target("avx2"))) inline __m256i Combine16(__m256i d, __m256i s) {
    if constexpr (kMode == BlendMode::Or) {
        return _mm256_or_si256(d, s);
    } else if constexpr (kMode == BlendMode::Xor) {
        return _mm256_xor_si256(d, s);
    } else {
        const __m256i red = _mm256_set1_epi16(static_cast<int16_t>(0xF800));
        const __m256i greenTop = _mm256_set1_epi16(static_cast<int16_t>(0xFC00));
        const __m256i green = _mm256_set1_epi16(0x07E0);
        const __m256i r =
            _mm256_and_si256(SaturatingOp16<kMode>(_mm256_and_si256(d, red), _mm256_and_si256(s, red)), red);
        const __m256i g = _mm256_and_si256(
            _mm256_srli_epi16(SaturatingOp16<kMode>(_mm256_and_si256(_mm256_slli_epi16(d, 5), greenTop),
                                                    _mm256_and_si256(_mm256_slli_epi16(s, 5), greenTop)),
                              5),
            green);
        const __m256i b =
            _mm256_srli_epi16(SaturatingOp16<kMode>(_mm256_slli_epi16(d, 11), _mm256_slli_epi16(s, 11)), 11);
        return _mm256_or_si256(_mm256_or_si256(r, g), b);
    }
}

__attribute__((target("avx2"))) inline __m256i Load16(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// A row of 16 pixels or more: groups of sixteen, and the row's last sixteen for what is left. Those
// may overlap groups already written, so they are worked out from the row as it was, before the
// first store, and stored last: a pixel's result depends on its own two pixels only.
template <BlendMode kMode>
__attribute__((target("avx2"))) void CombineRow16(uint16_t* d, const uint16_t* s, int32_t count) {
    const __m256i last = Combine16<kMode>(Load16(d + count - 16), Load16(s + count - 16));
    for (int32_t i = 0; i + 16 <= count; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Combine16<kMode>(Load16(d + i), Load16(s + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + count - 16), last);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <BlendMode kMode>
void CombineRows(Image& target, const Image& source, const BlitArea& area) {
#if defined(GLIMMERBALL_AVX2_BLEND)
    const bool avx2 = HasAvx2();
#endif
    for (int32_t row = 0; row < area.h; ++row) {
        uint16_t* d = target.pixels + static_cast<int64_t>(area.dy + row) * target.width + area.dx;
        const uint16_t* s = source.pixels + static_cast<int64_t>(area.sy + row) * source.width + area.sx;
        const int32_t w = area.w;
#if defined(GLIMMERBALL_AVX2_BLEND)
        if (avx2 && w >= 16) {
            CombineRow16<kMode>(d, s, w);
            continue;
        }
#endif
#if defined(__SSE2__)
        // Groups of eight and the row's last eight, as in CombineRow16.
        if (w >= 8) {
            auto load = [](const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
            const __m128i last = Combine8<kMode>(load(d + w - 8), load(s + w - 8));
            for (int32_t i = 0; i + 8 <= w; i += 8)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Combine8<kMode>(load(d + i), load(s + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w - 8), last);
            continue;
        }
#endif
        for (int32_t i = 0; i < w; ++i) d[i] = CombinePixel<kMode>(d[i], s[i]);
    }
}

}  // namespace

void BlitBlendRectWide(Image& target, const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
                       int32_t dy, BlendMode mode) {
    // And and Invert change the destination under a black source pixel, and an image blitted onto
    // itself would read pixels that a group of eight has already written: the plain blit draws those.
    const bool grouped =
        mode == BlendMode::Add || mode == BlendMode::Subtract || mode == BlendMode::Or || mode == BlendMode::Xor;
    if (!grouped || &src == &target) {
        target.BlitBlendRect(src, sx, sy, sw, sh, dx, dy, mode);
        return;
    }
    BlitArea area;
    if (!ClipBlitArea(ClipBoxOf(target), SourceWidth(src), SourceHeight(src), sx, sy, sw, sh, dx, dy, area)) return;
    switch (mode) {
        case BlendMode::Add: CombineRows<BlendMode::Add>(target, src, area); break;
        case BlendMode::Subtract: CombineRows<BlendMode::Subtract>(target, src, area); break;
        case BlendMode::Or: CombineRows<BlendMode::Or>(target, src, area); break;
        default: CombineRows<BlendMode::Xor>(target, src, area); break;
    }
}

void BlitBlendWide(Image& target, const Image& src, int32_t dx, int32_t dy, BlendMode mode) {
    BlitBlendRectWide(target, src, 0, 0, src.width, src.height, dx, dy, mode);
}
