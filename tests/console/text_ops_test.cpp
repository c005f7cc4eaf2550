// Text operations and their edge rules.

#include "console/text_ops.hpp"
#include "console/run_error.hpp"
#include "tests/support/run_error_code.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using console::charWithCode;
using console::findText;
using console::leftText;
using console::midText;
using console::repeatChar;
using console::replaceMid;
using console::trimBlanks;
using console::upperCase;

using testsupport::runErrorCodeOf;

// Checks the text functions against tables of inputs and expected results, with most of the rows
// sitting on an edge: empty text, a count of zero, the last position and one past it. Positions
// count from 1, so 0 is free to mean "not found". Arguments outside the allowed range must raise a
// run-time error, which runErrorCodeOf turns into a code that can be compared with this constant.
// The tests share no state and can run in any order.
constexpr std::int16_t kIllegalFunctionCall = console::code::IllegalFunctionCall;

TEST(UpperCase, OnlyLettersAToZChange) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    constexpr Case cases[] = {
        {"jAn", "JAN"},
        {"abc xyz", "ABC XYZ"},
        {"", ""},
        {"@[`{", "@[`{"},                  // the neighbours of A..Z and a..z
        {"caf\xe9 \xe0", "CAF\xe9 \xe0"},  // accented bytes stay
        {"1950-12-a", "1950-12-A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upperCase(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

// Only the space character counts as a blank. In " \tX\t " the outer spaces go, but the tabs stop
// the trimming and stay.
TEST(TrimBlanks, OnlyBlanksAtBothEnds) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    constexpr Case cases[] = {
        {"  JAN  ", "JAN"},
        {"   ", ""},
        {"", ""},
        {"JAN", "JAN"},
        {" A B ", "A B"},
        {"\tJAN\t", "\tJAN\t"},
        {" \tX\t ", "\tX\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimBlanks(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

// A count beyond the length is cut to the length, so 10 characters of "JAN" give "JAN". Only a
// negative count is an error.
TEST(LeftText, FirstCharactersOrTheWholeText) {
    EXPECT_EQ(leftText("JANUARY", 3), "JAN");
    EXPECT_EQ(leftText("JAN", 10), "JAN");
    EXPECT_EQ(leftText("JAN", 3), "JAN");
    EXPECT_EQ(leftText("JAN", 0), "");
    EXPECT_EQ(leftText("", 2), "");
    EXPECT_EQ(runErrorCodeOf([] { leftText("JAN", -1); }), kIllegalFunctionCall);
}

// A start past the end gives empty text, not an error: in the 7 letters of "JANUARY", positions 8
// and 99 both give "". Too large a count stops at the end, so 10 characters from position 4 give
// "UARY".
TEST(MidText, CharactersFromAPosition) {
    struct Case {
        std::string_view text;
        int p;
        int n;
        std::string_view expected;
    };
    constexpr Case cases[] = {
        {"JANUARY", 1, 3, "JAN"},
        {"JANUARY", 4, 10, "UARY"},
        {"JANUARY", 7, 1, "Y"},
        {"JANUARY", 8, 1, ""},
        {"JANUARY", 99, 1, ""},
        {"JANUARY", 2, 0, ""},
        {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(midText(c.text, c.p, c.n), c.expected)
            << "text \"" << c.text << "\" p " << c.p << " n " << c.n;
    }
}

TEST(MidText, PositionBelowOneOrNegativeCountIsIllegal) {
    struct Case {
        int p;
        int n;
    };
    // The pair 9, -1 starts past the end, where a valid count would give empty text. It must still
    // fail, so the count has to be checked before any early return for the position.
    constexpr Case cases[] = {{0, 1}, {-1, 1}, {1, -1}, {9, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(runErrorCodeOf([&] { midText("JANUARY", c.p, c.n); }), kIllegalFunctionCall)
            << "p " << c.p << " n " << c.n;
    }
}

// The number of characters written is the smallest of n, the length of the new text and the room
// left from p. For "ABCDE" with p 4, n 10 and "XYZ" that is min(10, 3, 2) = 2, which gives
// "ABCXY".
TEST(ReplaceMid, WritesInPlaceAndKeepsTheLength) {
    struct Case {
        std::string_view text;
        int p;
        int n;
        std::string_view replacement;
        std::string_view expected;
    };
    constexpr Case cases[] = {
        {"JANUARY", 1, 3, "FEB", "FEBUARY"},
        {"ABCDE", 4, 10, "XYZ", "ABCXY"},  // never past the end
        {"ABCDE", 2, 1, "XYZ", "AXCDE"},   // at most n
        {"ABCDE", 2, 10, "X", "AXCDE"},    // at most the new text
        {"ABCDE", 5, 1, "Z", "ABCDZ"},
        {"ABCDE", 3, 0, "XYZ", "ABCDE"},
        {"ABCDE", 3, 2, "", "ABCDE"},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        replaceMid(text, c.p, c.n, c.replacement);
        EXPECT_EQ(text, c.expected) << "text \"" << c.text << "\" p " << c.p << " n " << c.n
                                    << " new \"" << c.replacement << "\"";
    }
}

// This is stricter than midText: a position past the end is an error here, so 6 fails for a text
// of 5. Empty text has no valid position, and even 1 fails.
TEST(ReplaceMid, PositionOutsideTheTextOrNegativeCountIsIllegal) {
    struct Case {
        std::string_view text;
        int p;
        int n;
    };
    constexpr Case cases[] = {
        {"ABCDE", 0, 1},
        {"ABCDE", 6, 1},
        {"ABCDE", 1, -1},
        {"", 1, 1},
        {"ABCDE", -3, 1},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        EXPECT_EQ(runErrorCodeOf([&] { replaceMid(text, c.p, c.n, "X"); }), kIllegalFunctionCall)
            << "text \"" << c.text << "\" p " << c.p << " n " << c.n;
        EXPECT_EQ(text, c.text) << "a refused replacement leaves the text alone";
    }
}

TEST(FindText, FirstOccurrenceOrZero) {
    struct Case {
        std::string_view haystack;
        std::string_view needle;
        int expected;
    };
    // Empty text to search gives 0 whatever is looked for, even when that is empty as well. In any
    // other text an empty needle is found at position 1.
    constexpr Case cases[] = {
        {"JANUARY", "UAR", 4},
        {"JANUARY", "J", 1},
        {"JANUARY", "Y", 7},
        {"JANUARY", "X", 0},
        {"JAN", "JANUARY", 0},
        {"ABAB", "AB", 1},
        {"JANUARY", "", 1},
        {"", "", 0},
        {"", "A", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findText(c.haystack, c.needle), c.expected)
            << "\"" << c.needle << "\" in \"" << c.haystack << "\"";
    }
}

TEST(RepeatChar, CopiesOfACharacter) {
    EXPECT_EQ(repeatChar(3, '*'), "***");
    EXPECT_EQ(repeatChar(1, ' '), " ");
    EXPECT_EQ(repeatChar(0, '*'), "");
    EXPECT_EQ(repeatChar(80, '-').size(), 80u);
    EXPECT_EQ(runErrorCodeOf([] { repeatChar(-1, '*'); }), kIllegalFunctionCall);
}

TEST(CharWithCode, CodesZeroTo255) {
    EXPECT_EQ(charWithCode(65), "A");
    // The expected value is built with a length because the literal "\0" would convert to an empty
    // string and not to one NUL character.
    EXPECT_EQ(charWithCode(0), std::string(1, '\0'));
    EXPECT_EQ(charWithCode(219), "\xdb");
    EXPECT_EQ(charWithCode(255), "\xff");
    for (int k : {-1, 256, 1000}) {
        EXPECT_EQ(runErrorCodeOf([&] { charWithCode(k); }), kIllegalFunctionCall) << "code " << k;
    }
}

}  // namespace
