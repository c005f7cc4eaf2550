// Exact decimal conversions over a small unsigned big integer: 32-bit limbs,
// least significant first. A float's exact decimal has at most 112
// significant digits and a double's halfway points at most 767, so the
// numbers stay within a few thousand bits.

#include "console/exact_decimal.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

using Limbs = std::vector<std::uint32_t>;

// The largest power of ten that fits a 32-bit limb, so decimal text can move nine digits at a
// time.
constexpr std::uint32_t kBillion = 1'000'000'000;

// Zero is the empty vector, and a nonzero number has a nonzero top limb. bitLength and compare
// read the size and the top limb directly, so a leftover zero limb would give them wrong answers.
void trim(Limbs& n) {
    while (!n.empty() && n.back() == 0) n.pop_back();
}

void multiplyAdd(Limbs& n, std::uint32_t factor, std::uint32_t addend = 0) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : n) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry of at most 2^32 - 1 is still below 2^64, and
        // the new carry again fits 32 bits.
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

// n = n * 10^count
void multiplyByPowerOfTen(Limbs& n, std::int64_t count) {
    for (; count >= 9; count -= 9) multiplyAdd(n, kBillion);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= 10;
    // The rest is at most 10^8; a count of 20 multiplies by 10^9 twice and then by 100.
    multiplyAdd(n, rest);
}

// n = n / divisor; returns the remainder.
std::uint32_t divideSmall(Limbs& n, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        // The remainder is below the divisor, so each partial quotient fits one limb.
        const std::uint64_t part = remainder << 32 | n[i];
        n[i] = static_cast<std::uint32_t>(part / divisor);
        remainder = part % divisor;
    }
    trim(n);
    return static_cast<std::uint32_t>(remainder);
}

// n * 2^bits, for bits >= 0: whole limbs go in as zeros at the low end, the rest shifts each limb.
Limbs shiftedLeft(const Limbs& n, std::int64_t bits) {
    if (n.empty()) return n;
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    Limbs shifted(whole, 0);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : n) {
        // A part of 0 is handled apart because shifting a 32-bit limb by 32 is undefined.
        shifted.push_back(part == 0 ? limb : limb << part | carry);
        carry = part == 0 ? 0 : limb >> (32 - part);
    }
    if (carry != 0) shifted.push_back(carry);
    return shifted;
}

std::int64_t bitLength(const Limbs& n) {
    if (n.empty()) return 0;
    return 32 * static_cast<std::int64_t>(n.size() - 1) + std::bit_width(n.back());
}

int compare(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a -= b, where a >= b.
void subtract(Limbs& a, const Limbs& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::int64_t difference =
            std::int64_t{a[i]} - (i < b.size() ? std::int64_t{b[i]} : 0) - borrow;
        borrow = difference < 0 ? 1 : 0;
        // A negative difference borrows 2^32 from the next limb.
        a[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim(a);
}

std::string decimalText(Limbs n) {
    std::string reversed;
    while (!n.empty()) {
        std::uint32_t chunk = divideSmall(n, kBillion);
        // Lower chunks keep their zeros, the top one stops at its last nonzero digit: 1000000005
        // yields 5 padded to nine digits, then 1. Zero gives an empty text.
        for (int i = 0; i < 9 && (chunk != 0 || !n.empty()); ++i) {
            reversed += static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

Limbs fromDigits(std::string_view digits) {
    Limbs n;
    std::size_t at = 0;
    while (at < digits.size()) {
        const std::size_t count = std::min<std::size_t>(9, digits.size() - at);
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::size_t i = 0; i < count; ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[at + i] - '0');
            scale *= 10;
        }
        multiplyAdd(n, scale, chunk);
        at += count;
    }
    trim(n);
    return n;
}

constexpr int kDoubleDigits = 53;        // significant bits of a double
constexpr int kSmallestExponent = 1074;  // the smallest double is 2^-1074
constexpr int kQuotientBits = 55;        // two more than a double keeps, at least

}  // namespace

DecimalDigitsOf exactDecimal(float magnitude) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof magnitude);
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 23 & 0xff);
    const std::uint32_t fraction = bits & 0x7fffff;
    // magnitude = significand * 2^power
    const std::uint32_t significand = biased == 0 ? fraction : fraction | 0x800000;
    // 150 is the bias 127 plus 23 fraction bits. Subnormals share the power of biased exponent 1,
    // without the implicit bit.
    const int power = (biased == 0 ? 1 : biased) - 150;
    Limbs n{significand};
    int exponent = 0;
    if (power >= 0) {
        n = shiftedLeft(n, power);
    } else {
        // significand / 2^k = significand * 5^k / 10^k
        for (int k = 0; k < -power; ++k) multiplyAdd(n, 5);
        // Trailing zeros stay: 0.5 is 2^23 / 2^24, which gives 5 and 23 zeros with exponent -24.
        exponent = power;
    }
    return {decimalText(n), exponent};
}

double nearestDouble(std::string_view digits, std::int64_t exponent) {
    Limbs numerator = fromDigits(digits);
    if (numerator.empty()) return 0.0;
    Limbs denominator{1};
    if (exponent >= 0)
        multiplyByPowerOfTen(numerator, exponent);
    else
        multiplyByPowerOfTen(denominator, -exponent);

    // quotient = floor(numerator * 2^shift / denominator) has 55 or 56 bits.
    const std::int64_t shift = kQuotientBits - (bitLength(numerator) - bitLength(denominator));
    if (shift >= 0)
        numerator = shiftedLeft(numerator, shift);
    else
        denominator = shiftedLeft(denominator, -shift);
    std::uint64_t quotient = 0;
    // Binary long division: each denominator multiple that still fits is taken off, which leaves
    // the remainder in numerator.
    for (int bit = kQuotientBits + 1; bit >= 0; --bit) {
        const Limbs part = shiftedLeft(denominator, bit);
        if (compare(numerator, part) >= 0) {
            subtract(numerator, part);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    const bool inexact = !numerator.empty();

    // Bits of the quotient below the double's last place: beyond 53
    // significant bits, or below 2^-1074.
    const std::int64_t dropped =
        std::max<std::int64_t>(std::bit_width(quotient) - kDoubleDigits, shift - kSmallestExponent);
    // Also keeps the shifts below under 64 bits, where they would be undefined.
    if (dropped >= 64) return 0.0;  // below half the smallest double
    std::uint64_t kept = quotient >> dropped;
    const std::uint64_t rest = quotient & ((std::uint64_t{1} << dropped) - 1);
    // dropped is at least 2, as the quotient has at least 55 bits, so this shift count stays
    // positive.
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    // A tie is exact only without a remainder, and then goes to even: 2^53 + 1 has rest 4 and half
    // 4 with kept 2^52, so it becomes 2^53.
    if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) ++kept;
    // kept is at most 2^53 even after a carry, so the conversion is exact and ldexp does not round
    // a second time.
    return std::ldexp(static_cast<double>(kept), static_cast<int>(dropped - shift));
}

}  // namespace console
