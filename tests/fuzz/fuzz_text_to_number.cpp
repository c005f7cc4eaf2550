// textToNumber on any bytes. The only failure it may raise is a type
// mismatch (RunError 13), its value is always finite, and the reading rules
// show in properties that hold for every text:
// - a character that cannot continue a number, put after the text, changes
//   nothing; nor do leading blanks, or a "+" before a text that starts with a
//   digit or a point; a "-" there negates the value;
// - a text that starts with "&" gives a whole 16-bit value;
// - a plain decimal (sign, digits, point, exponent with E or D, no blanks)
//   reads as the correctly rounded double, with the largest finite double
//   in place of an overflow; blanks put anywhere inside change nothing; the
//   type marks ! and # are always accepted, % and & exactly when the value
//   is whole and in their range;
// - a plain &H or &O number gives the low 16 bits of its digits as a
//   signed value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "console/number_format.hpp"
#include "console/run_error.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using fuzz::require;

struct Reading {
    bool typeMismatch = false;
    double value = 0.0;
    friend bool operator==(const Reading&, const Reading&) = default;  // 0 and -0 are equal
};

Reading readNumber(std::string_view text) {
    try {
        return {false, console::textToNumber(text)};
    } catch (const console::RunError& error) {
        require(error.code() == console::code::TypeMismatch,
                "textToNumber raises no RunError but 13",
                text);
        return {true, 0.0};
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::size_t skipWhile(std::string_view text, std::size_t pos, bool (*accept)(char)) {
    while (pos < text.size() && accept(text[pos])) ++pos;
    return pos;
}

// [+-]? (digits [. digits?] | . digits) ([EeDd] [+-]? digits)?, nothing else.
bool isPlainDecimal(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t wholeEnd = skipWhile(text, pos, isDigit);
    bool anyDigit = wholeEnd > pos;
    pos = wholeEnd;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fractionEnd = skipWhile(text, pos + 1, isDigit);
        anyDigit = anyDigit || fractionEnd > pos + 1;
        pos = fractionEnd;
    }
    if (!anyDigit) return false;
    if (pos < text.size() &&
        (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t exponentEnd = skipWhile(text, pos, isDigit);
        if (exponentEnd == pos) return false;
        pos = exponentEnd;
    }
    return pos == text.size();
}

// The correctly rounded value by the C library, overflow replaced by the
// largest finite double of the same sign.
double referenceDecimal(std::string_view text) {
    std::string normal(text);
    for (char& c : normal) {
        if (c == 'D' || c == 'd') c = 'E';
    }
    const double value = std::strtod(normal.c_str(), nullptr);
    if (std::isinf(value)) return std::copysign(std::numeric_limits<double>::max(), value);
    return value;
}

bool isWholeIn(double value, double lowest, double highest) {
    return value >= lowest && value <= highest && std::trunc(value) == value;
}

void checkPlainDecimal(const std::string& text, const Reading& reading) {
    require(!reading.typeMismatch, "a plain decimal has no type mark", text);
    require(reading.value == referenceDecimal(text),
            "a plain decimal reads as the rounded double",
            text);

    // Blanks are skipped anywhere inside a decimal number; a carriage return
    // only inside, as it does not count as a leading blank.
    if (text.size() <= 40) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            std::string spaced = text;
            spaced.insert(at, 1, ' ');
            require(
                readNumber(spaced) == reading, "a blank inside a decimal changes nothing", spaced);
            if (at == 0) continue;
            spaced[at] = '\r';
            require(readNumber(spaced) == reading,
                    "a carriage return inside a decimal changes nothing",
                    spaced);
        }
    }

    const Reading single = readNumber(text + "!");
    const Reading twice = readNumber(text + "#");
    require(single == reading && twice == reading, "the marks ! and # accept every number", text);
    const bool fitsShort = isWholeIn(reading.value, -32768.0, 32767.0);
    const bool fitsLong = isWholeIn(reading.value, -2147483648.0, 2147483647.0);
    require(readNumber(text + "%") == (fitsShort ? reading : Reading{true, 0.0}),
            "the mark % accepts exactly the whole 16-bit values",
            text);
    require(readNumber(text + "&") == (fitsLong ? reading : Reading{true, 0.0}),
            "the mark & accepts exactly the whole 32-bit values",
            text);
}

// "&H" hex digits, or "&O" or "&" with octal digits, short enough for strtoull.
void checkPlainBased(std::string_view text, const Reading& reading) {
    if (text.size() < 2 || text[0] != '&') return;
    int base = 8;
    std::size_t digitsStart = 1;
    if (text[1] == 'H' || text[1] == 'h') {
        base = 16;
        digitsStart = 2;
    } else if (text[1] == 'O' || text[1] == 'o') {
        digitsStart = 2;
    }
    const std::size_t digitsEnd =
        skipWhile(text, digitsStart, base == 16 ? isHexDigit : isOctalDigit);
    const std::size_t digitCount = digitsEnd - digitsStart;
    const std::size_t maxDigits = base == 16 ? 15 : 20;  // below 2^64
    if (digitsEnd != text.size() || digitCount == 0 || digitCount > maxDigits) return;

    const std::string digits(text.substr(digitsStart));
    const auto bits = static_cast<std::uint16_t>(std::strtoull(digits.c_str(), nullptr, base));
    const double expected = static_cast<double>(static_cast<std::int16_t>(bits));
    require(!reading.typeMismatch && reading.value == expected,
            "a based number keeps its low 16 bits",
            text);
}

void checkAnyText(const std::string& text) {
    const Reading reading = readNumber(text);
    if (reading.typeMismatch) {
        require(text.find_first_of("%&") != std::string::npos, "only % and & can mismatch", text);
    } else {
        require(std::isfinite(reading.value), "the value is finite", text);
    }

    for (const char* stop : {",", "X", ";", "\"", "/"}) {
        require(readNumber(text + stop) == reading,
                "a character that cannot continue a number changes nothing",
                text + stop);
    }
    require(readNumber(text + std::string(1, '\0')) == reading,
            "a NUL after the text changes nothing",
            text);
    require(readNumber(" \t\n" + text) == reading,
            "leading blanks, tabs and line feeds change nothing",
            text);

    const std::size_t start = text.find_first_not_of(" \t\n");
    if (!reading.typeMismatch && start != std::string::npos && text[start] == '&') {
        require(isWholeIn(reading.value, -32768.0, 32767.0),
                "a based number is a whole 16-bit value",
                text);
    }

    if (!text.empty() && (isDigit(text[0]) || text[0] == '.')) {
        require(readNumber("+" + text) == reading, "a plus sign changes nothing", text);
        const Reading negated = readNumber("-" + text);
        if (!reading.typeMismatch && !negated.typeMismatch) {
            require(negated.value == -reading.value, "a minus sign negates the value", text);
        }
    }

    if (isPlainDecimal(text)) checkPlainDecimal(text, reading);
    checkPlainBased(text, reading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkAnyText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
