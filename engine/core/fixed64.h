#pragma once

#include <cmath>
#include <cstdint>

// A signed 40.24 fixed-point number (value = real number * 2^24) for the particle systems that
// avoid floats. Arithmetic wraps in 64-bit two's complement; it is done on unsigned values
// because signed overflow is undefined in C++.
struct Fixed64 {
    static constexpr int kFractionBits = 24;
    static constexpr int64_t kOne = int64_t{1} << kFractionBits;

    int64_t value;

    // Zeroed: arrays of Fixed64 start out holding 0.
    constexpr Fixed64() : value(0) {}
    constexpr explicit Fixed64(int64_t raw) : value(raw) {}

    void Add(Fixed64 b) { value = Wrap(static_cast<uint64_t>(value) + static_cast<uint64_t>(b.value)); }

    // The low 64 bits of the product, shifted right arithmetically.
    static Fixed64 Mul(Fixed64 a, Fixed64 b) {
        int64_t product = Wrap(static_cast<uint64_t>(a.value) * static_cast<uint64_t>(b.value));
        return Fixed64(product >> kFractionBits);
    }

    // f in fixed point, truncated toward zero. Values beyond the 64-bit range saturate and NaN gives
    // 0, where a plain conversion would be undefined.
    static Fixed64 FromFloat(float f) {
        const double scaled = static_cast<double>(f) * 16777216.0;
        if (std::isnan(scaled)) return Fixed64(0);
        if (scaled >= 9223372036854775808.0) return Fixed64(INT64_MAX);
        if (scaled < -9223372036854775808.0) return Fixed64(INT64_MIN);
        return Fixed64(static_cast<int64_t>(scaled));
    }

    // The nearest float (exact for the screen coordinates the particles hold).
    float ToFloat() const { return static_cast<float>(static_cast<double>(value) / 16777216.0); }

    // FromFloat(f), then multiplied as Mul does.
    static Fixed64 MulFloat(Fixed64 a, float f) { return Mul(a, FromFloat(f)); }

    // The truncated whole quotient a / b, in fixed point: its fraction is dropped (callers use
    // only whole results, such as a brightness of 255 * age / life). Division by zero gives the
    // largest value with the top five bits clear, negated for a negative a.
    static Fixed64 Div(Fixed64 a, Fixed64 b) {
        constexpr int64_t kDivByZero = 0x07FFFFFFFFFFFFFF;
        if (b.value == 0) return Fixed64(a.value >= 0 ? kDivByZero : -kDivByZero);
        // On magnitudes, so that neither the negation of the smallest value nor its division by -1
        // overflows.
        uint64_t ua = a.value < 0 ? 0 - static_cast<uint64_t>(a.value) : static_cast<uint64_t>(a.value);
        uint64_t ub = b.value < 0 ? 0 - static_cast<uint64_t>(b.value) : static_cast<uint64_t>(b.value);
        uint64_t quotient = ua / ub;
        if ((a.value < 0) != (b.value < 0)) quotient = 0 - quotient;
        return Fixed64(Wrap(quotient << kFractionBits));
    }

    static bool IsGreater(Fixed64 a, Fixed64 b) { return a.value > b.value; }
    static bool IsLess(Fixed64 a, Fixed64 b) { return a.value < b.value; }

private:
    // Modular conversion, defined since C++20.
    static constexpr int64_t Wrap(uint64_t bits) { return static_cast<int64_t>(bits); }
};
