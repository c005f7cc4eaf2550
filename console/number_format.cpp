// Numbers to text and back.
//
// Choices made here where the pages do not depend on the outcome:
// - numberText of a float that is not finite never fails: +infinity gives
//   " INF", -infinity "-INF" and every NaN " NAN" (a NaN has no sign that
//   means anything, so it takes the blank like a positive value).
// - &H and &O numbers keep their low 16 bits and read them as a signed
//   16-bit value, as 16-bit hardware would: &HFFFF is -1, &H8000 is -32768,
//   &H12345 is &H2345 (9029).
// - A decimal number beyond the double range gives the largest finite double
//   with its sign; one too small for a normal double gives the nearest
//   subnormal value, or 0 below those. Neither raises a RunError.

#include "console/number_format.hpp"

#include "console/exact_decimal.hpp"
#include "console/run_error.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace console {

namespace {

constexpr int kSignificantDigits = 7;

// The significant digits of a magnitude: magnitude = digits * 10^exponent.
struct DecimalDigits {
    std::string digits;  // 1..7 digits, no leading or trailing zeros ("0" for zero)
    int exponent = 0;
};

// The exact decimal expansion of a finite, nonzero float: all its significant
// digits d1 d2 d3 ..., with magnitude = d1.d2d3... * 10^exponent.
struct ExactDigits {
    std::string digits;
    int exponent = 0;
};

ExactDigits exactDigits(float magnitude) {
    DecimalDigitsOf exact = exactDecimal(magnitude);
    const int firstPlace = exact.exponent + static_cast<int>(exact.digits.size()) - 1;
    return {std::move(exact.digits), firstPlace};
}

// Seven-digit rounding: keep seven digits, round on the eighth alone, drop
// trailing zeros.
DecimalDigits sevenDigits(float magnitude) {
    if (magnitude == 0.0f) return {"0", 0};
    ExactDigits exact = exactDigits(magnitude);
    exact.digits.resize(kSignificantDigits + 1, '0');  // the first eight digits
    std::uint32_t kept = 0;
    for (int i = 0; i < kSignificantDigits; ++i) {
        kept =
            kept * 10 + static_cast<std::uint32_t>(exact.digits[static_cast<std::size_t>(i)] - '0');
    }
    int exponent = exact.exponent - (kSignificantDigits - 1);
    if (exact.digits[kSignificantDigits] >= '5') ++kept;  // a carry out of 9999999 gives 10000000
    while (kept % 10 == 0) {
        kept /= 10;
        ++exponent;
    }
    return {std::to_string(kept), exponent};
}

// Fixed form: D followed by zeros, or D with a point inside or before it.
std::string fixedForm(const DecimalDigits& d) {
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    if (e >= 0) return d.digits + std::string(static_cast<std::size_t>(e), '0');
    const int wholeDigits = n + e;
    if (wholeDigits > 0) {
        return d.digits.substr(0, static_cast<std::size_t>(wholeDigits)) + "." +
               d.digits.substr(static_cast<std::size_t>(wholeDigits));
    }
    // Appended to a string, not a literal plus a temporary, on which g++ 12
    // gives a false -Wrestrict warning.
    std::string text(1, '.');
    text.append(static_cast<std::size_t>(-wholeDigits), '0');
    return text + d.digits;
}

// Exponent form: one digit before the point, E, a sign and at least two
// exponent digits.
std::string exponentForm(const DecimalDigits& d) {
    const int n = static_cast<int>(d.digits.size());
    const int shown = d.exponent + n - 1;
    std::string text = d.digits.substr(0, 1);
    if (n > 1) text.append(1, '.').append(d.digits, 1);
    text += shown < 0 ? "E-" : "E+";
    const std::string magnitude = std::to_string(shown < 0 ? -shown : shown);
    if (magnitude.size() < 2) text += '0';
    return text + magnitude;
}

std::string magnitudeText(float magnitude) {
    const DecimalDigits d = sevenDigits(magnitude);
    const int n = static_cast<int>(d.digits.size());
    const bool fixed = d.exponent >= -7 && d.exponent <= 7 && d.exponent + n <= 7;
    return fixed ? fixedForm(d) : exponentForm(d);
}

// ---- reading numbers ----

bool isLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isInnerSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of c as a digit of the base, or -1.
int digitValue(char c, int base) {
    const char u = upper(c);
    int value = -1;
    if (isDigit(u))
        value = u - '0';
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    return value < base ? value : -1;
}

// What was read, and where reading stopped.
struct ReadNumber {
    double value = 0.0;
    std::size_t end = 0;
};

// &H and &O (or & and a digit): base 16 or 8, no blanks inside, low 16 bits
// kept and read as a signed 16-bit value. `pos` stands on the "&".
ReadNumber readBasedNumber(std::string_view text, std::size_t pos) {
    ++pos;
    int base = 8;
    if (pos < text.size() && upper(text[pos]) == 'H') {
        base = 16;
        ++pos;
    } else if (pos < text.size() && upper(text[pos]) == 'O') {
        ++pos;
    } else if (pos >= text.size() || !isDigit(text[pos])) {
        return {0.0, pos};
    }
    std::uint16_t bits = 0;  // unsigned: the reduction wraps without overflow
    for (; pos < text.size() && digitValue(text[pos], base) >= 0; ++pos) {
        bits = static_cast<std::uint16_t>(bits * base + digitValue(text[pos], base));
    }
    const int value = bits >= 0x8000 ? static_cast<int>(bits) - 0x10000 : static_cast<int>(bits);
    return {static_cast<double>(value), pos};
}

// The decimal parts gathered without blanks: the mantissa digits (leading
// zeros dropped), how many of them stood before the point, and the exponent.
struct DecimalParts {
    bool negative = false;
    bool anyDigit = false;
    std::string digits;
    std::int64_t digitsBeforePoint = 0;
    std::int64_t exponent = 0;
};

// Far beyond the double range either way; keeps the exponent sums in range.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

// More digits than any double's halfway point has (767): the digits beyond
// only tell whether the value lies above those kept, so one nonzero digit
// stands for all of them and the rounding comes out the same.
constexpr std::size_t kDigitsThatCount = 800;

double decimalValue(const DecimalParts& parts) {
    if (parts.digits.empty()) return 0.0;
    // value = 0.<digits> * 10^scale
    const std::int64_t scale = parts.digitsBeforePoint + parts.exponent;
    constexpr double kLargest = std::numeric_limits<double>::max();
    double magnitude = 0.0;
    if (scale > 400) {
        magnitude = kLargest;
    } else if (scale >= -400) {
        std::string digits = parts.digits.substr(0, kDigitsThatCount);
        if (parts.digits.find_first_not_of('0', kDigitsThatCount) != std::string::npos) {
            digits += '1';
        }
        magnitude = nearestDouble(digits, scale - static_cast<std::int64_t>(digits.size()));
        // Beyond the largest double: the largest; below the smallest
        // subnormal value's half: 0.
        if (std::isinf(magnitude)) magnitude = kLargest;
    }
    return parts.negative ? -magnitude : magnitude;
}

std::size_t skipInnerSpace(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isInnerSpace(text[pos])) ++pos;
    return pos;
}

// The sign and the digits with at most one point, into parts; returns where
// the mantissa ends. Leading zeros are dropped but counted into the place of
// the first digit that counts.
std::size_t readMantissa(std::string_view text, std::size_t pos, DecimalParts& parts) {
    if (text[pos] == '+' || text[pos] == '-') {
        parts.negative = text[pos] == '-';
        pos = skipInnerSpace(text, pos + 1);
    }
    bool seenPoint = false;
    for (; pos < text.size(); pos = skipInnerSpace(text, pos + 1)) {
        const char c = text[pos];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!isDigit(c)) break;
        parts.anyDigit = true;
        if (c == '0' && parts.digits.empty()) {
            if (seenPoint) --parts.digitsBeforePoint;  // 0.00x: x stands further right
            continue;
        }
        parts.digits += c;
        if (!seenPoint) ++parts.digitsBeforePoint;
    }
    return pos;
}

// E or D, a sign and digits, into parts.exponent, when they stand at pos;
// returns where the exponent ends. Digits beyond the limit still count as
// read, but no longer change the value.
std::size_t readExponent(std::string_view text, std::size_t pos, DecimalParts& parts) {
    if (pos >= text.size() || (upper(text[pos]) != 'E' && upper(text[pos]) != 'D')) return pos;
    pos = skipInnerSpace(text, pos + 1);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        pos = skipInnerSpace(text, pos + 1);
    }
    std::int64_t exponent = 0;
    for (; pos < text.size() && isDigit(text[pos]); pos = skipInnerSpace(text, pos + 1)) {
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[pos] - '0');
    }
    parts.exponent = negative ? -exponent : exponent;
    return pos;
}

// A mantissa, then an exponent; blanks anywhere inside are skipped. `pos`
// stands on the first character. Without a digit the number is 0 and ends
// after what was read of the mantissa.
ReadNumber readDecimalNumber(std::string_view text, std::size_t pos) {
    DecimalParts parts;
    pos = readMantissa(text, pos, parts);
    if (!parts.anyDigit) return {0.0, pos};
    pos = readExponent(text, pos, parts);
    return {decimalValue(parts), pos};
}

// A type mark directly after the number ends it; % and & demand a whole
// number of their range.
void checkTypeMark(std::string_view text, std::size_t pos, double value) {
    if (pos >= text.size()) return;
    bool fits = true;
    if (text[pos] == '%') fits = isWholeNumberIn(value, -32768.0, 32767.0);
    if (text[pos] == '&') fits = isWholeNumberIn(value, -2147483648.0, 2147483647.0);
    if (!fits) raiseRunError(code::TypeMismatch);
}

}  // namespace

std::string numberText(std::int32_t value) {
    const std::int64_t wide = value;  // -2^31 has no 32-bit negation
    std::string text(1, wide < 0 ? '-' : ' ');
    return text + std::to_string(wide < 0 ? -wide : wide);
}

std::string numberText(float value) {
    const std::string sign = value < 0.0f ? "-" : " ";
    if (std::isnan(value)) return " NAN";
    if (std::isinf(value)) return sign + "INF";
    return sign + magnitudeText(std::fabs(value));
}

std::string numberPrintForm(std::int32_t value) { return numberText(value) + " "; }
std::string numberPrintForm(float value) { return numberText(value) + " "; }

double textToNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isLeadingSpace(text[pos])) ++pos;
    if (pos >= text.size()) return 0.0;
    const ReadNumber read =
        text[pos] == '&' ? readBasedNumber(text, pos) : readDecimalNumber(text, pos);
    checkTypeMark(text, read.end, read.value);
    return read.value;
}

bool isWholeNumber(double value) { return std::isfinite(value) && std::floor(value) == value; }

bool isWholeNumberIn(double value, double low, double high) {
    return isWholeNumber(value) && value >= low && value <= high;
}

std::int16_t roundToWhole(double value) {
    // Checked before any conversion, so NaN, infinities and huge values never
    // reach one. The halfway values at both ends are settled below.
    if (!(value > -32769.0 && value < 32768.0)) raiseRunError(code::Overflow);
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for this range
    double nearest = below;
    if (fraction > 0.5) nearest = below + 1.0;
    if (fraction == 0.5 && std::fmod(below, 2.0) != 0.0) nearest = below + 1.0;
    if (nearest < -32768.0 || nearest > 32767.0) raiseRunError(code::Overflow);
    return static_cast<std::int16_t>(nearest);
}

float wholePart(float value) { return std::floor(value); }

}  // namespace console
