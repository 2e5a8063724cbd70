#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/graphics/image.h"

// The per-channel combine of each BlendMode on one pair of pixels (d destination, s source).
template <BlendMode kMode>
inline uint16_t CombinePixel(uint16_t d, uint16_t s) {
    if constexpr (kMode == BlendMode::Add || kMode == BlendMode::Subtract) {
        const int32_t dr = d >> 11, dg = (d >> 5) & 63, db = d & 31;
        const int32_t sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
        int32_t r, g, b;
        if constexpr (kMode == BlendMode::Add) {
            r = std::min(dr + sr, 31);
            g = std::min(dg + sg, 63);
            b = std::min(db + sb, 31);
        } else {
            r = std::max(dr - sr, 0);
            g = std::max(dg - sg, 0);
            b = std::max(db - sb, 0);
        }
        return static_cast<uint16_t>(r << 11 | g << 5 | b);
    } else if constexpr (kMode == BlendMode::And) {
        return d & s;
    } else if constexpr (kMode == BlendMode::Or) {
        return d | s;
    } else if constexpr (kMode == BlendMode::Xor) {
        return d ^ s;
    } else {
        return static_cast<uint16_t>(~s);
    }
}

// Add, Subtract and Or leave the destination as it is under a black source pixel anyway; the
// blits skip those pixels so that black is transparent for the additive art.
template <BlendMode kMode>
constexpr bool kSkipsBlackSource = kMode == BlendMode::Add || kMode == BlendMode::Subtract || kMode == BlendMode::Or;
