#pragma once

#include "scene/WholeNumbers.h"

#include <array>
#include <compare>
#include <cstdint>

// An unsigned whole number of 384 bits: enough for a squared distance of
// 128 bits scaled by the 2^186 that brings the finest range a double can
// name to whole numbers. Only what the exact distance comparisons need.
class WideUnsigned {
public:
    using Limb = std::uint64_t;
    static constexpr int Limbs = 6;

    WideUnsigned() = default;
    explicit WideUnsigned(UInt128 value)
        : limbs_{static_cast<Limb>(value), static_cast<Limb>(value >> 64), 0, 0, 0, 0}
    {
    }

    // a · b, exact.
    static WideUnsigned Product(UInt128 a, UInt128 b)
    {
        const Limb x[2] = {static_cast<Limb>(a), static_cast<Limb>(a >> 64)};
        const Limb y[2] = {static_cast<Limb>(b), static_cast<Limb>(b >> 64)};
        WideUnsigned result;
        for (int i = 0; i < 2; ++i) {
            UInt128 carry = 0;
            for (int j = 0; j < 2; ++j) {
                const UInt128 sum =
                    static_cast<UInt128>(x[i]) * y[j] + result.limbs_[i + j] + carry;
                result.limbs_[i + j] = static_cast<Limb>(sum);
                carry = sum >> 64;
            }
            result.limbs_[i + 2] = static_cast<Limb>(carry);
        }
        return result;
    }

    // value · 2^bits, for bits small enough that nothing is lost.
    static WideUnsigned Shifted(UInt128 value, int bits)
    {
        const WideUnsigned source(value);
        WideUnsigned result;
        const int whole = bits / 64;
        const int part = bits % 64;
        for (int i = Limbs - 1; i >= whole; --i) {
            Limb limb = source.limbs_[i - whole] << part;
            if (part != 0 && i - whole - 1 >= 0)
                limb |= source.limbs_[i - whole - 1] >> (64 - part);
            result.limbs_[i] = limb;
        }
        return result;
    }

    friend std::strong_ordering operator<=>(const WideUnsigned& a, const WideUnsigned& b)
    {
        for (int i = Limbs - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] <=> b.limbs_[i];
        }
        return std::strong_ordering::equal;
    }
    friend bool operator==(const WideUnsigned&, const WideUnsigned&) = default;

private:
    std::array<Limb, Limbs> limbs_{};
};
