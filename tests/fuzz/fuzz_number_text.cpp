// numberText of any single-precision bit pattern, four input bytes each
// (a shorter tail, or the empty input, is filled up with zero bytes).
// Properties:
// - NaN gives " NAN" and the infinities " INF" and "-INF";
// - otherwise the text is at most 13 characters: "-" for a negative value
//   and a blank for the others (-0 included), then the digits D (1 to 7, no
//   trailing zeros) and exponent e in the form the rounding rules choose:
//   fixed when -7 <= e <= 7 and e + n <= 7, exponent form otherwise;
// - a negative value gives the text of its magnitude with "-" in front;
// - read back, the text lies within half a unit of the seventh significant
//   digit of the value, and a value exactly halfway was rounded away from 0;
// - a value whose exact decimal has at most seven significant digits reads
//   back as itself;
// - the float nearest the text gives the same text again, unless the text
//   is a power of ten (below it the units are ten times finer).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/number_format.hpp"
#include "console/run_error.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using fuzz::require;

constexpr std::size_t kLongestText = 13;  // "-1.234567E+38"

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// D and e of a text after its sign, read back from either form; empty
// digits when the text has neither form.
struct ShownDigits {
    std::string digits;
    int exponent = 0;
    bool exponentForm = false;
};

ShownDigits parseFixed(std::string_view body) {
    const std::size_t point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);
    for (char c : whole) {
        if (!isDigit(c)) return {};
    }
    for (char c : fraction) {
        if (!isDigit(c)) return {};
    }
    if (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0')) return {};
    if (whole.size() > 1 && whole[0] == '0') return {};
    if (point != std::string_view::npos && whole == "0") return {};  // no zero before the point
    std::string all = std::string(whole) + std::string(fraction);
    int exponent = -static_cast<int>(fraction.size());
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return all == "0" ? ShownDigits{"0", 0, false} : ShownDigits{};
    all.erase(0, first);
    while (all.size() > 1 && all.back() == '0') {
        all.pop_back();
        ++exponent;
    }
    return {all, exponent, false};
}

ShownDigits parseExponentForm(std::string_view body) {
    const std::size_t mark = body.find('E');
    if (mark == std::string_view::npos || mark + 4 > body.size()) return {};
    const std::string_view mantissa = body.substr(0, mark);
    const char sign = body[mark + 1];
    const std::string_view power = body.substr(mark + 2);
    if (mantissa.empty() || !isDigit(mantissa[0]) || mantissa[0] == '0') return {};
    std::string digits(1, mantissa[0]);
    if (mantissa.size() > 1) {
        if (mantissa[1] != '.' || mantissa.size() == 2 || mantissa.back() == '0') return {};
        for (char c : mantissa.substr(2)) {
            if (!isDigit(c)) return {};
            digits += c;
        }
    }
    if (sign != '+' && sign != '-') return {};
    if (power.size() > 3) return {};
    for (char c : power) {
        if (!isDigit(c)) return {};
    }
    if (power.size() == 3 && power[0] == '0')
        return {};  // at least two digits, no more than needed
    const int shown = std::stoi(std::string(power)) * (sign == '-' ? -1 : 1);
    return {digits, shown - static_cast<int>(digits.size()) + 1, true};
}

ShownDigits shownDigits(std::string_view body) {
    return body.find('E') == std::string_view::npos ? parseFixed(body) : parseExponentForm(body);
}

bool fixedFormFits(const ShownDigits& d) {
    const int n = static_cast<int>(d.digits.size());
    return d.exponent >= -7 && d.exponent <= 7 && d.exponent + n <= 7;
}

// The exact decimal expansion of a float by the C library: a double holds
// every float exactly and glibc prints the exact value to any precision.
std::string exactDigits(float magnitude) {
    char text[200];
    std::snprintf(text, sizeof text, "%.120e", static_cast<double>(magnitude));
    std::string digits;
    for (const char* c = text; *c != 'e'; ++c) {
        if (isDigit(*c)) digits += *c;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// The decimal exponent E with 10^E <= magnitude < 10^(E+1).
int decimalExponent(long double magnitude) {
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    while (std::pow(10.0L, exponent + 1) <= magnitude) ++exponent;
    while (std::pow(10.0L, exponent) > magnitude) --exponent;
    return exponent;
}

void checkFinite(float value, const std::string& text) {
    const std::string body = text.substr(1);
    const ShownDigits shown = shownDigits(body);
    require(!shown.digits.empty(), "the text has the fixed or the exponent form", text);
    require(shown.digits.size() <= 7, "at most seven significant digits", text);
    require(shown.exponentForm == !fixedFormFits(shown),
            "the fixed form is used exactly where it fits",
            text);
    require((shown.digits == "0") == (value == 0.0f), "only zero shows the digit 0 alone", text);

    double readBack = 0.0;
    try {
        readBack = console::textToNumber(text);
    } catch (const console::RunError&) {
        require(false, "the text reads back without a failure", text);
    }
    if (value == 0.0f) {
        require(readBack == 0.0, "zero reads back as zero", text);
        return;
    }
    require((readBack < 0.0) == (value < 0.0f), "the text keeps the sign", text);

    const long double magnitude = std::fabs(static_cast<long double>(value));
    const long double halfUnit = 0.5L * std::pow(10.0L, decimalExponent(magnitude) - 6);
    const long double error = std::fabs(static_cast<long double>(readBack)) - magnitude;
    // The margin covers the double the text is read into, nothing more.
    require(std::fabs(error) <= halfUnit * (1.0L + 1e-6L),
            "within half a unit of the seventh digit",
            text);

    const std::string exact = exactDigits(std::fabs(value));
    if (exact.size() == 8 && exact.back() == '5') {
        require(error > 0.0L, "a value exactly halfway rounds away from zero", text);
    }
    if (exact.size() <= 7) {
        require(readBack == static_cast<double>(value),
                "a value of at most seven digits reads back exactly",
                text);
    }

    const float nearest = std::strtof(text.c_str(), nullptr);
    if (std::isfinite(nearest) && shown.digits != "1") {
        require(console::numberText(nearest) == text,
                "the float nearest the text gives the same text",
                text);
    }
}

void checkValue(float value) {
    const std::string text = console::numberText(value);
    require(console::numberPrintForm(value) == text + " ", "the print form adds one blank", text);
    if (std::isnan(value)) {
        require(text == " NAN", "every NaN gives \" NAN\"", text);
        return;
    }
    if (std::isinf(value)) {
        require(text == (value > 0.0f ? " INF" : "-INF"),
                "the infinities give \" INF\" and \"-INF\"",
                text);
        return;
    }
    require(
        text.size() >= 2 && text.size() <= kLongestText, "the text has 2 to 13 characters", text);
    require(text[0] == (value < 0.0f ? '-' : ' '), "the sign position", text);
    if (value < 0.0f) {
        require(console::numberText(-value) == " " + text.substr(1),
                "a negative value shows its magnitude",
                text);
    }
    checkFinite(value, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input gives at least one value, a short tail filled up with zero
    // bytes: the empty input libFuzzer starts an empty corpus with then
    // reaches numberText too, and without that first coverage it gives up.
    std::size_t at = 0;
    do {
        float value = 0.0f;
        if (at < size) std::memcpy(&value, data + at, std::min(sizeof value, size - at));
        checkValue(value);
        at += sizeof value;
    } while (at < size);
    return 0;
}
