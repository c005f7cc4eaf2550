// The text forms of numbers, the reading of numbers from answers, and the
// conversions to whole numbers.

#include "console/number_format.hpp"
#include "console/run_error.hpp"
#include "tests/support/run_error_code.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using console::numberPrintForm;
using console::numberText;
using console::roundToWhole;
using console::textToNumber;
using console::wholePart;

using testsupport::runErrorCodeOf;

// Shows control characters in failure messages.
std::string visible(std::string_view text) {
    std::string shown;
    for (char c : text) {
        if (c == '\t')
            shown += "\\t";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else
            shown += c;
    }
    // The quotes make blanks at either end visible.
    return "\"" + shown + "\"";
}

// ---- numberText of whole numbers ----

TEST(WholeNumberText, SignPositionThenDigits) {
    struct Case {
        std::int32_t value;
        const char* expected;
    };
    // The two limits matter because the magnitude of the smallest value, 2147483648, does not fit
    // the type: making it positive in 32 bits before taking its digits would overflow.
    constexpr Case cases[] = {
        {0, " 0"},
        {5, " 5"},
        {-12, "-12"},
        {1950, " 1950"},
        {32767, " 32767"},
        {-32768, "-32768"},
        {2010, " 2010"},
        {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value), c.expected) << "value " << c.value;
    }
}

TEST(WholeNumberText, SixteenBitValuesTakeTheWholeNumberForm) {
    EXPECT_EQ(numberText(std::int16_t{0}), " 0");
    EXPECT_EQ(numberText(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(numberText(std::int16_t{2087}), " 2087");
}

// ---- numberText of single-precision values ----

struct FloatCase {
    float value;
    const char* expected;
    // Describes the value in the failure message; it is not compared.
    const char* what;
};

// Takes a pointer range so that tables of different lengths can share it. A failing row does not
// stop the others. The message gives the value in hexadecimal, which shows the stored bits
// exactly, where a rounded decimal could make two neighbouring floats look alike.
void expectFloatTexts(const FloatCase* begin, const FloatCase* end) {
    for (const FloatCase* c = begin; c != end; ++c) {
        EXPECT_EQ(numberText(c->value), c->expected)
            << c->what << " (stored as " << std::hexfloat << c->value << ")";
    }
}

TEST(FloatText, WorkedExamples) {
    // At most seven digits are shown. 12345678 has eight, so it is rounded to 1.234568 and takes
    // an exponent. 10000000 has only one significant digit but would need eight places, so it
    // takes one too. A blank stands where a minus sign would, and the zero before the point is
    // dropped.
    const FloatCase cases[] = {
        {1950.0f, " 1950", "1950"},
        {7.5001f, " 7.5001", "7.5001"},
        {0.5001f, " .5001", "0.5001"},
        {0.0001f, " .0001", "0.0001"},
        {-2.5f, "-2.5", "-2.5"},
        {0.0f, " 0", "0"},
        {1234567.0f, " 1234567", "1234567"},
        {12345678.0f, " 1.234568E+07", "12345678"},
        {10000000.0f, " 1E+07", "10000000"},
        {0.00000001f, " 1E-08", "0.00000001"},
        {2087.0f, " 2087", "2087"},
    };
    expectFloatTexts(std::begin(cases), std::end(cases));
}

// Sums that are not exact in single precision still show their seven digits.
TEST(FloatText, TenthsPlusOneTenThousandth) {
    struct Case {
        int k;
        const char* expected;
    };
    constexpr Case cases[] = {{75, " 7.5001"}, {5, " .5001"}, {0, " .0001"}, {100, " 10.0001"}};
    for (const Case& c : cases) {
        // The arithmetic is done on floats, so the sum carries a single-precision error; the text
        // must be rounded to seven digits for that error to disappear.
        const float value = static_cast<float>(c.k) / 10.0f + 0.0001f;
        EXPECT_EQ(numberText(value), c.expected) << "k = " << c.k;
    }
}

TEST(FloatText, FixedFormBoundaries) {
    // The exponents named in these rows count from the last significant digit, not the first.
    // 0.0000001 is 1 with exponent -7 and keeps the fixed form, while the larger 0.00001234 is
    // 1234 with exponent -8 and does not. So the number of digits, and not just the size of the
    // value, decides the form.
    const FloatCase cases[] = {
        {9999999.0f, " 9999999", "seven digits, exponent 0"},
        {1000000.0f, " 1000000", "one digit and six zeros"},
        {0.1f, " .1", "a point and no zero before it"},
        {0.0000001f, " .0000001", "exponent -7, point then six zeros"},
        {0.00001234f, " 1.234E-05", "exponent -8 takes the exponent form"},
        {123456.7f, " 123456.7", "seven digits across the point"},
        {1.0f / 3.0f, " .3333333", "a third"},
        {-0.0f, " 0", "negative zero is zero"},
        {-1950.0f, "-1950", "negative whole"},
        {-0.5f, "-.5", "negative fraction"},
    };
    expectFloatTexts(std::begin(cases), std::end(cases));
}

TEST(FloatText, SeventhDigitRounding) {
    // Rounding looks at the exact stored value and happens once. 1 + 2^-21 is 1.00000047...: its
    // eighth digit is 4, so it stays 1, whereas rounding to eight digits first would give
    // 1.0000005 and then 1.000001. A carry can lengthen the number: 999999.96875 has seven nines
    // followed by a 6 and becomes 1000000. The form has to be chosen after that carry, as 1E+11
    // shows.
    const FloatCase cases[] = {
        {999999.96875f, " 1000000", "carry out of seven nines, fixed"},
        {99999.99609375f, " 100000", "carry out of seven nines after the point"},
        {10000005.0f, " 1.000001E+07", "eighth digit 5 rounds up"},
        {10000004.0f, " 1E+07", "eighth digit 4 rounds down"},
        {0x1.00000ap+0f, " 1.000001", "1.00000059...: eighth digit 5"},
        {1e11f, " 1E+11", "stored as 99999997952: carry into the exponent form"},
        {1.0f + 0x1p-21f, " 1", "1.00000047...: the eighth digit 4 decides, the ninth does not"},
        {3.4028235e38f, " 3.402823E+38", "largest float"},
        {0x1p-126f, " 1.175494E-38", "smallest normal float"},
        {0x1p-149f, " 1.401298E-45", "smallest denormal float"},
        {0x1.fffffcp-127f, " 1.175494E-38", "largest denormal float"},
        {0x1.8p-148f, " 4.203895E-45", "denormal, eighth digit 3"},
        {0x1.234p-137f, " 6.530051E-42", "denormal, eighth digit 8 rounds up"},
        {0x1p-127f, " 5.877472E-39", "denormal, eighth digit 7 rounds up"},
        {-12345678.0f, "-1.234568E+07", "negative exponent form"},
    };
    expectFloatTexts(std::begin(cases), std::end(cases));
}

TEST(FloatText, ValuesThatAreNotNumbersNeverFail) {
    // Infinity keeps its sign, but a NaN has a blank in the sign position even when its sign bit
    // is set.
    const FloatCase cases[] = {
        {std::numeric_limits<float>::infinity(), " INF", "+infinity"},
        {-std::numeric_limits<float>::infinity(), "-INF", "-infinity"},
        {std::numeric_limits<float>::quiet_NaN(), " NAN", "NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), " NAN", "NaN with its sign bit set"},
    };
    expectFloatTexts(std::begin(cases), std::end(cases));
}

// ---- numberPrintForm ----

TEST(NumberPrintForm, TextFormAndOneBlank) {
    // The blank is added after each form, negative and exponent forms included. The leading blank
    // belongs to the number's text and is absent when there is a minus sign.
    EXPECT_EQ(numberPrintForm(1951), " 1951 ");
    EXPECT_EQ(numberPrintForm(-3), "-3 ");
    EXPECT_EQ(numberPrintForm(std::int16_t{0}), " 0 ");
    EXPECT_EQ(numberPrintForm(2.5f), " 2.5 ");
    EXPECT_EQ(numberPrintForm(-0.0001f), "-.0001 ");
    EXPECT_EQ(numberPrintForm(12345678.0f), " 1.234568E+07 ");
}

// ---- textToNumber ----

struct ReadCase {
    // Only a view: a text built at run time must be kept alive elsewhere until the readings are
    // done, as OwnedCase does.
    std::string_view text;
    // Compared with ==, without tolerance, so the reading must hit the exact double. Under == a
    // negative zero equals 0.0.
    double expected;
};

void expectReadings(const ReadCase* begin, const ReadCase* end) {
    for (const ReadCase* c = begin; c != end; ++c) {
        double value = 0.0;
        const auto failure = runErrorCodeOf([&] { value = textToNumber(c->text); });
        // A raised error leaves no reading to compare, so this ends the helper and skips the rest
        // of its table; the calling test itself goes on.
        ASSERT_FALSE(failure.has_value()) << "text " << visible(c->text) << " raised " << *failure;
        EXPECT_EQ(value, c->expected) << "text " << visible(c->text);
    }
}

TEST(TextToNumber, WorkedExamples) {
    // Reading takes the longest start that makes a number and ignores the rest: "19X0" gives 19,
    // "1,950" stops at the comma, and "2E" keeps the 2 because no digits follow the E. &H7C6 is
    // 7*256 + 12*16 + 6 = 1990.
    const ReadCase cases[] = {
        {"1950", 1950.0},
        {"12.5", 12.5},
        {"-3", -3.0},
        {"19X0", 19.0},
        {"1E3", 1000.0},
        {"2E", 2.0},
        {"", 0.0},
        {"   ", 0.0},
        {"+12", 12.0},
        {"1,950", 1.0},
        {"12.5.6", 12.5},
        {"&H7C6", 1990.0},
        {"1 9 5 0", 1950.0},
    };
    expectReadings(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, NoDigitsAtTheStartGiveZero) {
    // Text without a number is zero, not an error. An exponent needs digits before it, so "E3" is
    // 0. A carriage return in front is not skipped, although one between digits is, as the test of
    // blanks shows.
    const ReadCase cases[] = {
        {"ABC", 0.0},
        {"+", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"-.", 0.0},
        {"E3", 0.0},
        {".E3", 0.0},
        {"X12", 0.0},
        {"\r12", 0.0},
    };
    expectReadings(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, DecimalPattern) {
    // D marks an exponent just as E does, in either case. An exponent is whole, so its point ends
    // the number: "1.5E1.5" is read as 1.5E1, which is 15. A sign with no digits after it is
    // dropped together with its E.
    const ReadCase cases[] = {
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"0.005", 0.005},
        {"007", 7.0},
        {"1D2", 100.0},
        {"1e2", 100.0},
        {"1d-2", 0.01},
        {"2.5E+1", 25.0},
        {"2E+", 2.0},
        {"2E-", 2.0},
        {"1E3.5", 1000.0},
        {"1.5E1.5", 15.0},
        {"12-3", 12.0},
        {"0.1", 0.1},
        {"-0", 0.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    expectReadings(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, BlanksSkippedBeforeAndInsideTheNumber) {
    // Blanks may stand at any joint of a decimal number: after the sign, between digits, before
    // the point and on both sides of the exponent's sign. Tabs and line ends inside the number
    // count as blanks too.
    const ReadCase cases[] = {
        {"  \t\n12", 12.0},
        {"- 3", -3.0},
        {"1\t9\n5\r0", 1950.0},
        {"12 .5", 12.5},
        {"1 E 3", 1000.0},
        {"1E - 2", 0.01},
        {"12 X", 12.0},
        {"12  ", 12.0},
    };
    expectReadings(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, HexadecimalAndOctal) {
    // Without a letter after the &, the digits are octal: &17 is 8 + 7 = 15, and &18 stops before
    // the 8. Unlike in decimal numbers, a blank after &H ends the reading, so "&H 7" is 0. &H12345
    // keeps the low four digits, 2345 in hexadecimal, which is 9029; &H8000 has the top bit of the
    // 16 set and becomes -32768.
    const ReadCase cases[] = {
        {"&H7C6", 1990.0},
        {"&h7c6", 1990.0},
        {"&HFF", 255.0},
        {"&O17", 15.0},
        {"&17", 15.0},
        {"&18", 1.0},
        {"&H1G", 1.0},
        {"&", 0.0},
        {"&H", 0.0},
        {"&X1", 0.0},
        {"&H 7", 0.0},
        {"  &H10", 16.0},
        // Beyond 16 bits: the low 16 bits, read as a signed value.
        {"&H7FFF", 32767.0},
        {"&H8000", -32768.0},
        {"&HFFFF", -1.0},
        {"&H10000", 0.0},
        {"&H12345", 9029.0},
        {"&O177777", -1.0},
        {"&O200000", 0.0},
    };
    expectReadings(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, BeyondTheDoubleRange) {
    constexpr double largest = std::numeric_limits<double>::max();
    // Leaves the range through the count of digits alone, with no exponent, as tinyFraction does
    // at the small end.
    const std::string manyDigits = "1" + std::string(400, '0');
    const std::string tinyFraction = "." + std::string(400, '0') + "1";
    // Too large a value becomes the largest double with its sign, and no error is raised. The
    // exponent itself may be longer than an integer type holds, and a zero stays zero whatever
    // exponent follows. Half the smallest subnormal lies between the two texts starting 2.47, so
    // one gives 0 and the other 2^-1074. The text with thirty zeros after its point is 1E-321,
    // about 202 steps of that size.
    const ReadCase cases[] = {
        {"1E400", largest},
        {"-1E400", -largest},
        {"1E99999999999999999999", largest},
        {"2E308", largest},
        {"-1.8E308", -largest},
        {manyDigits, largest},
        {"1E-400", 0.0},
        {"-1E-400", 0.0},
        {tinyFraction, 0.0},
        {"0E99999999999", 0.0},
        {"5E-324", 0x1p-1074},
        // Too small for a normal double: the nearest subnormal value is kept.
        {"2.4703282292062327E-324", 0.0},
        {"2.4703282292062328E-324", 0x1p-1074},
        {"-5E-324", -0x1p-1074},
        {"2.2250738585072011E-308", 0x0.fffffffffffffp-1022},
        {"0.000 000 000 000 000 000 000 000 000 000 1E-290", 0x0.00000000000cap-1022},
        {"1.7976931348623157E308", largest},
    };
    expectReadings(std::begin(cases), std::end(cases));
}

// The decimal digits of 5^k, by long multiplication on the digits.
std::string powerOfFive(int k) {
    std::string digits = "1";  // least significant first
    for (int i = 0; i < k; ++i) {
        int carry = 0;
        // Works from the last digit up, so each carry goes into the next digit of the same pass.
        // From 25, held as "52": 5*5 = 25 leaves 5 and carries 2, then 2*5 + 2 = 12 leaves 2 and
        // carries 1, giving "521", which is 125.
        for (char& d : digits) {
            const int product = (d - '0') * 5 + carry;
            d = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        // One character is enough: the largest carry is 4, from 9*5 + 4 = 49.
        if (carry) digits += static_cast<char>('0' + carry);
    }
    return {digits.rbegin(), digits.rend()};
}

// Values exactly halfway between two doubles go to the even one; a digit
// beyond the halfway point, however far, goes up, and so does one past the
// first 800 digits, which are all that is kept of a longer number.
TEST(TextToNumber, HalfwayValuesAndDigitsFarBeyondThem) {
    // Longer than the 800 digits kept, so a 1 placed after these zeros is itself dropped and can
    // count only if the reader remembers that something other than zero was cut off.
    const std::string farZeros(900, '0');
    // 1 + 2^-53, halfway between 1 and the next double
    const std::string justAboveOne = "1.00000000000000011102230246251565404236316680908203125";
    // 5 * 2^-1075, halfway between two and three times the smallest subnormal value
    const std::string subnormalHalfway = powerOfFive(1076) + "E-1075";
    // One more digit makes the digit string ten times as large, so the exponent falls by one to
    // keep the value, now just above halfway.
    const std::string subnormalAbove = powerOfFive(1076) + "1E-1076";
    // The zeros and the 1 add 901 digits, so the exponent falls by 901, from -1075 to -1976.
    const std::string subnormalFarAbove =
        powerOfFive(1076) + farZeros + "1E-" + std::to_string(1075 + farZeros.size() + 1);
    // Holds the strings themselves, because several texts are put together at run time and
    // ReadCase only points at its text.
    struct OwnedCase {
        std::string text;
        double expected;
    };
    // 2^53 + 1 lies between 9007199254740992 and 9007199254740994, and the even one is the lower;
    // 9007199254740995 lies between ...994 and ...996, and there it is the upper. Both directions
    // are needed to tell ties to even from always rounding down or up.
    const OwnedCase owned[] = {
        {"9007199254740993", 9007199254740992.0},  // 2^53 + 1: to the even 2^53
        {"9007199254740995", 9007199254740996.0},
        {"9007199254740993." + farZeros, 9007199254740992.0},
        {"9007199254740993." + farZeros + "1", 9007199254740994.0},
        {justAboveOne, 1.0},
        {justAboveOne + "1", 1.0 + 0x1p-52},
        {justAboveOne + farZeros, 1.0},
        {justAboveOne + farZeros + "1", 1.0 + 0x1p-52},
        {"0.999999999999999944488848768742172978818416595458984375", 1.0},  // 1 - 2^-54
        {"0.999999999999999944488848768742172978818416595458984374", 1.0 - 0x1p-53},
        {"2.2250738585072014E-308", 0x1p-1022},  // the smallest normal double
        {subnormalHalfway, 0x1p-1073},
        {subnormalAbove, 3 * 0x1p-1074},
        {subnormalFarAbove, 3 * 0x1p-1074},
        {"1" + std::string(1000, '1') + "E-1000", 1.1111111111111112},
    };
    std::vector<ReadCase> cases;
    // The loop variable must be a reference: a copy would die at the end of each round and leave
    // the views dangling.
    for (const OwnedCase& c : owned) cases.push_back({c.text, c.expected});
    expectReadings(cases.data(), cases.data() + cases.size());
}

TEST(TextToNumber, TypeMarksEndTheNumber) {
    // A mark ends the number, and what follows is ignored: "12%34" is 12. The value is judged, not
    // its spelling, so 1E3% passes as 1000, and &HFFFF% passes because it has already become -1. A
    // mark with no digits before it still gives 0.
    const ReadCase cases[] = {
        {"12%", 12.0},
        {"12&", 12.0},
        {"12!", 12.0},
        {"12#", 12.0},
        {"12.5!", 12.5},
        {"12.5#", 12.5},
        {"12%34", 12.0},
        {"32767%", 32767.0},
        {"-32768%", -32768.0},
        {"1E3%", 1000.0},
        {"40000&", 40000.0},
        {"2147483647&", 2147483647.0},
        {"-2147483648&", -2147483648.0},
        {"&HFFFF%", -1.0},
        {"12 %", 12.0},
        {"%", 0.0},
        {"-&", 0.0},
    };
    expectReadings(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, TypeMarkTheNumberDoesNotSatisfyIsTypeMismatch) {
    // The % mark demands a whole number within 16 bits and the & mark one within 32 bits; the rows
    // go one step past each limit or add a fraction. 1E400 alone reads as the largest double, but
    // with a mark it fails the range.
    constexpr std::string_view texts[] = {
        "40000%",
        "12.5%",
        "32768%",
        "-32769%",
        "32767.5%",
        "40000 %",
        "2147483648&",
        "-2147483649&",
        "12.5&",
        "1E400%",
        "1E400&",
    };
    // Only the raised code counts here. A reading that raises nothing gives an empty optional,
    // which is not equal to the code, so the row fails.
    for (std::string_view text : texts) {
        EXPECT_EQ(runErrorCodeOf([&] { textToNumber(text); }), console::code::TypeMismatch)
            << "text " << visible(text);
    }
}

// ---- independence of the locale ----

// The C library's conversions follow LC_NUMERIC; the console's must give the
// same texts and values whatever locale the program runs in.
class InDecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            // A locale that loads is not enough: its decimal point must really be a comma, or the
            // test would prove nothing.
            if (std::setlocale(LC_NUMERIC, name) != nullptr &&
                std::string_view(std::localeconv()->decimal_point) == ",") {
                return;
            }
        }
        // A name may have loaded and then failed the check for the comma, so the locale is set
        // back before skipping. The skip in SetUp keeps the test body from running.
        std::setlocale(LC_NUMERIC, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed "
                        "(Debian: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    }
    // The locale belongs to the whole process, so it would otherwise stay in force for the tests
    // that run next.
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(InDecimalCommaLocale, TextsAndValuesAreThoseOfTheCLocale) {
    const FloatCase texts[] = {
        {2.5f, " 2.5", "a fraction"},
        {0.0001f, " .0001", "point first"},
        {12345678.0f, " 1.234568E+07", "exponent form"},
        {0x1p-149f, " 1.401298E-45", "smallest denormal float"},
    };
    expectFloatTexts(std::begin(texts), std::end(texts));
    // "1,5" is the telling row: a conversion that followed the locale would read 1.5, while here
    // the comma ends the number after the 1.
    const ReadCase readings[] = {
        {"12.5", 12.5},
        {"1,5", 1.0},
        {"2.5E-1", 0.25},
        {".000 1", 0.0001},
        {"5E-324", 0x1p-1074},
    };
    expectReadings(std::begin(readings), std::end(readings));
}

// ---- roundToWhole ----

TEST(RoundToWhole, NearestWithHalvesToEven) {
    struct Case {
        double value;
        std::int16_t expected;
    };
    // 1877.5 and 1878.5 both give 1878, the even neighbour. 0.49999999999999994 is the double just
    // below one half: adding 0.5 and cutting off the fraction would give 1, because that sum
    // itself rounds to 1.0. -32768.5 lies outside the 16-bit range but rounds to -32768, so the
    // range is checked after rounding.
    constexpr Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {2.4999, 2},
        {1877.5, 1878},
        {1878.5, 1878},
        {-0.5, 0},
        {3.5, 4},
        {-3.5, -4},
        {-1.5, -2},
        {2.5000001, 3},
        {0.49999999999999994, 0},
        {-2.7, -3},
        {0.0, 0},
        {32767.4, 32767},
        {32766.5, 32766},
        {-32768.5, -32768},
        {-32768.0, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToWhole(c.value), c.expected) << "value " << c.value;
    }
}

TEST(RoundToWhole, SinglePrecisionArguments) {
    EXPECT_EQ(roundToWhole(2.5f), 2);
    EXPECT_EQ(roundToWhole(7.5f + 0.0001f), 8);
    EXPECT_EQ(roundToWhole(-32768.5f), -32768);
}

TEST(RoundToWhole, OutsideSixteenBitsIsOverflow) {
    // The limits are not symmetric: 32767.5 is a tie whose even neighbour is 32768, already too
    // large, while below zero it takes -32768.6 to reach -32769. NaN compares false with both
    // limits, so a check that only looks for values outside them would let it through.
    constexpr double values[] = {
        32767.5,
        32768.0,
        -32768.6,
        -32769.0,
        1e300,
        -1e300,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (double value : values) {
        EXPECT_EQ(runErrorCodeOf([&] { roundToWhole(value); }), console::code::Overflow)
            << "value " << value;
    }
}

// ---- wholePart ----

// The dialogs take a value as whole exactly when its whole part equals it;
// that holds when the whole part is the greatest whole number not above the
// value, which is checked here for a sweep of values and the far ends.
TEST(WholePart, IsTheGreatestWholeNumberNotAboveTheValue) {
    // The values next to 1 and -1 and the smallest subnormals test the step at a whole number:
    // -denorm_min must give -1, not 0. A float has 24 significant bits, so -16777217.0f is stored
    // as -16777216.
    std::vector<float> values{0.9999999f,
                              -0.9999999f,
                              1e30f,
                              -1e30f,
                              16777216.0f,
                              -16777217.0f,
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min()};
    // Eighths from -50 to 50 are exact in a float, so the sweep meets whole numbers and fractions
    // of both signs without rounding.
    for (int eighths = -400; eighths <= 400; ++eighths)
        values.push_back(static_cast<float>(eighths) / 8.0f);
    for (float value : values) {
        const float whole = wholePart(value);
        EXPECT_EQ(whole, std::trunc(whole)) << "value " << value;
        // This rules out cutting towards zero: -0.5 would give 0, which lies above the value. The
        // sum below is made in double because adding 1 to a float of 16777216 changes nothing.
        EXPECT_LE(whole, value) << "value " << value;
        // The next whole number lies above the value (a value too large for a
        // fraction is its own whole part).
        EXPECT_TRUE(whole == value || static_cast<double>(whole) + 1.0 > static_cast<double>(value))
            << "value " << value;
    }
}

TEST(WholePart, ValuesThatAreNotNumbersPassThrough) {
    // Needs isnan, since a NaN is not equal even to itself.
    EXPECT_TRUE(std::isnan(wholePart(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(wholePart(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(wholePart(-std::numeric_limits<float>::infinity()),
              -std::numeric_limits<float>::infinity());
}

}  // namespace

namespace console {
namespace {

// The one rule behind the % and & marks and the month chart's year and day
// checks: no fraction, and nothing that is not a number passes a range.
TEST(WholeNumber, NoFractionAndNothingThatIsNotANumber) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Both ends of the range belong to it. 1e300 is whole because doubles of that size have no
    // room for a fraction. Infinity equals its own truncation, so comparing a value with its
    // truncation is not enough to refuse it.
    const struct {
        double value;
        bool whole;
        bool inYears;  // 1878..2200
    } cases[] = {
        {1950.0, true, true},
        {1878.0, true, true},
        {2200.0, true, true},
        {1877.0, true, false},
        {2201.0, true, false},
        {1950.5, false, false},
        {-0.0, true, false},
        {1e300, true, false},
        {kNaN, false, false},
        {kInfinity, false, false},
        {-kInfinity, false, false},
        {2200.0000001, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWholeNumber(c.value), c.whole) << c.value;
        EXPECT_EQ(isWholeNumberIn(c.value, 1878.0, 2200.0), c.inYears) << c.value;
    }
}

}  // namespace
}  // namespace console
