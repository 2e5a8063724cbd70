/*
 * Copies to the destination only those pixel pairs of a row that differ from the shadow, and
 * brings the shadow up to date with them. The index x passes from the widest permitted loop down
 * to the narrower ones, each returning where it stopped, so no pixel is tested twice. Wide blocks
 * hold an even number of pixels, which keeps the pairs counted from the row's start whichever loop
 * runs.
 */
#include "engine/graphics/changed_pairs.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GLIMMERBALL_X86 1
#endif

namespace {

inline uint32_t LoadPair(const uint16_t* p) {
    // memcpy, because p may be aligned to two bytes only and reading it through a uint32_t pointer
    // would break the aliasing rules.
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline void StorePair(uint16_t* p, uint32_t word) { std::memcpy(p, &word, sizeof word); }

// Pairs from x on, one at a time, and the odd last pixel.
void CopyPlain(uint16_t* destination, const uint16_t* source, uint16_t* shadow, int32_t x, int32_t count) {
    for (; x + 2 <= count; x += 2) {
        const uint32_t word = LoadPair(source + x);
        if (word == LoadPair(shadow + x)) continue;
        StorePair(destination + x, word);
        StorePair(shadow + x, word);
    }
    // With a count of 5 the pairs start at 0 and 2, and pixel 4 is tested here.
    if (x < count && source[x] != shadow[x]) destination[x] = shadow[x] = source[x];
}

#if defined(GLIMMERBALL_X86)

// Eight pixels at a time; returns where the pairs left over start.
__attribute__((target("sse2"))) int32_t CopySse2(uint16_t* destination, const uint16_t* source, uint16_t* shadow,
                                                 int32_t x, int32_t count) {
    for (; x + 8 <= count; x += 8) {
        const __m128i fresh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i equal = _mm_cmpeq_epi32(fresh, _mm_loadu_si128(reinterpret_cast<const __m128i*>(shadow + x)));
        // One bit per byte, so an equal pair gives four set bits. If only the first pair changed,
        // the mask is 0xFFF0.
        const int same = _mm_movemask_epi8(equal);
        if (same == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(destination + x);
        if (same == 0) {
            _mm_storeu_si128(out, fresh);
        } else {
            // Unchanged pairs get back what the destination already holds, so the result matches
            // CopyPlain even where destination and shadow differ.
            const __m128i kept = _mm_and_si128(equal, _mm_loadu_si128(out));
            _mm_storeu_si128(out, _mm_or_si128(kept, _mm_andnot_si128(equal, fresh)));
        }
        // Storing the whole block is right for equal pairs too, since fresh and shadow agree
        // there.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shadow + x), fresh);
    }
    return x;
}

// Sixteen pixels at a time.
__attribute__((target("avx2"))) int32_t CopyAvx2(uint16_t* destination, const uint16_t* source, uint16_t* shadow,
                                                 int32_t x, int32_t count) {
    for (; x + 16 <= count; x += 16) {
        const __m256i fresh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        const __m256i equal =
            _mm256_cmpeq_epi32(fresh, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shadow + x)));
        const int same = _mm256_movemask_epi8(equal);
        // All 32 mask bits set read as -1 in a signed int.
        if (same == -1) continue;
        __m256i* out = reinterpret_cast<__m256i*>(destination + x);
        if (same == 0) {
            _mm256_storeu_si256(out, fresh);
        } else {
            // The blend takes its second operand where equal is set, so unchanged pairs keep the
            // destination's pixels.
            _mm256_storeu_si256(out, _mm256_blendv_epi8(fresh, _mm256_loadu_si256(out), equal));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(shadow + x), fresh);
    }
    return x;
}

#endif

}  // namespace

bool CanRun(PairLoop loop) {
    switch (loop) {
        case PairLoop::Plain: return true;
#if defined(GLIMMERBALL_X86)
        case PairLoop::Sse2: return __builtin_cpu_supports("sse2");
        case PairLoop::Avx2: return __builtin_cpu_supports("avx2");
#else
        case PairLoop::Sse2:
        case PairLoop::Avx2: return false;
#endif
    }
    return false;
}

PairLoop FastestPairLoop() {
    // Tried from the widest down; the static keeps the answer after the first call.
    static const PairLoop fastest = CanRun(PairLoop::Avx2)   ? PairLoop::Avx2
                                    : CanRun(PairLoop::Sse2) ? PairLoop::Sse2
                                                             : PairLoop::Plain;
    return fastest;
}

void CopyChangedPairsWith(PairLoop loop, uint16_t* destination, const uint16_t* source, uint16_t* shadow,
                          int32_t count) {
    int32_t x = 0;
#if defined(GLIMMERBALL_X86)
    // The wide loops take whole blocks and leave the rest of the row to the narrower ones.
    if (loop == PairLoop::Avx2) x = CopyAvx2(destination, source, shadow, x, count);
    // Also runs after the AVX2 loop: of 29 pixels that one takes 16, this one 8, and CopyPlain the
    // last 5.
    if (loop != PairLoop::Plain) x = CopySse2(destination, source, shadow, x, count);
#endif
    CopyPlain(destination, source, shadow, x, count);
}

void CopyChangedPairs(uint16_t* destination, const uint16_t* source, uint16_t* shadow, int32_t count) {
    CopyChangedPairsWith(FastestPairLoop(), destination, source, shadow, count);
}
