// Both whole programs, quorvan and talmeris, on the scripted terminal with
// any keys, with or without the menu program's file.
//
// Input: one byte that picks the program (bit 0: quorvan, talmeris) and the
// menu file "ZEK.EXE" (bits 1..2: none, a regular file, a directory, none),
// then tokens, each one byte that names the keys it stands for, a few with
// a byte after it. Most tokens type a whole answer a user would give, so
// random bytes walk through the dialogs to the pages and back:
//   0x00-0x3F one character from a table of 64 (letters, digits, marks)
//   0x40-0x4F ENTER
//   0x50-0x5F a name from a table, then ENTER
//   0x60-0x6F a year 1870..2219 from the low 4 bits and the next byte, ENTER
//   0x70-0x7F a month from a table (every month, a few refused), ENTER
//   0x80-0x9F a day 1..32, ENTER
//   0xA0-0xAF a number from a table (type marks, &H, exponents), ENTER
//   0xB0-0xBF an answer key: Y, N, either case, Esc, a few others
//   0xC0-0xCF a key without a character: arrows, Home, Ins, Del, F-keys
//   0xD0-0xDF a control key: the editor's, and Ctrl+C
//   0xE0-0xEF 1..16 moments without a key, which a chart's poll finds empty
//   0xF0-0xF7 the next byte as a character key
//   0xF8-0xFF the next byte as the scan code of a key without a character
// When the keys run out the scripted terminal ends the run.
//
// Properties:
// - every presented screen holds printable characters in palette colours,
//   the cursor on it in rows 1..25 and columns 1..80;
// - the run ends only in the programs' own ways: the hand-off to
//   "./ZEK.EXE" with "LOADING MENU.... " on the screen (the file present),
//   the quiet end on a blank grey screen (the file absent), the program's
//   own error report, "*Break*" after Ctrl+C, or the keys running out;
// - no fatal report appears and no exit status but 0 is given;
// - an error report shows only a code that this input can cause: 13 for a
//   type mark the typed number does not satisfy, and 75 where the menu
//   file is a directory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cell.hpp"
#include "console/keys.hpp"
#include "console/program_end.hpp"
#include "monthchart/talmeris.hpp"
#include "singleday/quorvan.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/fuzz_screen.hpp"

namespace {

using console::Key;
using fuzz::require;

enum class MenuFile { None, Regular, Directory };

// --- The keys the input stands for ---------------------------------------

constexpr std::string_view kTypedCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-+%&!#\"'ehodjny$*/;:()=?@";
static_assert(kTypedCharacters.size() == 64);

constexpr std::array<std::string_view, 16> kNames{
    "",
    "   ",
    "JOHN SMITH",
    "ann lee",
    "A",
    "  MARY  JONES  ",
    "O'BRIEN-SMITH",
    "12345",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF",     // 33 characters, the month chart's longest
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGH",   // 35, the single-day program's longest
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHI",  // 36, too long for both
    "Y",
    "N",
    "X,Y",
    "\"QUOTED, NAME\"",
    "Z",
};

constexpr std::array<std::string_view, 16> kMonths{
    "JAN",
    "feb",
    "Mar",
    "APRIL",
    "may",
    "JUNE",
    "jul",
    "AUGUST",
    "SEP",
    "oct",
    "NOVEMBER",
    "dec",
    "MA",
    "XYZ",
    "  feb ",
    "DECX",
};

constexpr std::array<std::string_view, 16> kNumbers{
    "0",
    "-1",
    "1.5",
    "15%",
    "1.5%",
    "70000%",
    "1&",
    "3000000000&",
    "&H7B2",
    "&O3666",
    "1E400",
    "1.9D3",
    "1,5",
    "  1950 ",
    "1950!",
    "1950#",
};

const std::array<Key, 16> kAnswerKeys{
    console::charKey('Y'),
    console::charKey('N'),
    console::charKey('y'),
    console::charKey('n'),
    console::charKey('Y'),
    console::charKey('N'),
    console::charKey('y'),
    console::charKey('n'),
    console::charKey(console::ascii::Escape),
    console::charKey(console::ascii::Escape),
    console::charKey(console::ascii::Escape),
    console::charKey(' '),
    console::charKey('1'),
    console::charKey('Q'),
    console::charKey(console::ascii::Enter),
    console::charKey(console::ascii::Backspace),
};

constexpr std::array<int, 16> kScanCodes{
    console::scan::Left,
    console::scan::Right,
    console::scan::Home,
    console::scan::End,
    console::scan::Insert,
    console::scan::Delete,
    console::scan::CtrlLeft,
    console::scan::CtrlRight,
    console::scan::CtrlEnd,
    console::scan::Up,
    console::scan::Down,
    console::scan::PageUp,
    console::scan::PageDown,
    console::scan::F1,
    console::scan::F1 + 4,
    console::scan::F10,
};

constexpr std::array<char, 16> kControlKeys{
    console::ascii::Backspace,
    console::ascii::Tab,
    console::ascii::Escape,
    console::ascii::LineFeed,
    console::ascii::Delete,
    'B' & 0x1f,
    'F' & 0x1f,
    'K' & 0x1f,
    'N' & 0x1f,
    'E' & 0x1f,
    'R' & 0x1f,
    'U' & 0x1f,
    'T' & 0x1f,
    console::ascii::CtrlBackslash,
    console::ascii::CtrlRightBracket,
    console::ascii::CtrlC,
};

void answer(terminals::scripted::ScriptedTerminal& terminal, std::string_view text) {
    terminal.type(text);
    terminal.press(console::charKey(console::ascii::Enter));
}

// Queues the keys of the tokens in data[0, size).
void queueKeys(terminals::scripted::ScriptedTerminal& terminal, const std::uint8_t* data,
               std::size_t size) {
    std::size_t at = 0;
    const auto nextByte = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const std::uint8_t token = data[at++];
        const int low = token & 0x0f;
        switch (token >> 4) {
            case 0x0:
            case 0x1:
            case 0x2:
            case 0x3: terminal.press(console::charKey(kTypedCharacters[token])); break;
            case 0x4: terminal.press(console::charKey(console::ascii::Enter)); break;
            case 0x5: answer(terminal, kNames[low]); break;
            case 0x6: answer(terminal, std::to_string(1870 + (low << 8 | nextByte()) % 350)); break;
            case 0x7: answer(terminal, kMonths[low]); break;
            case 0x8:
            case 0x9: answer(terminal, std::to_string((token & 0x1f) + 1)); break;
            case 0xA: answer(terminal, kNumbers[low]); break;
            case 0xB: terminal.press(kAnswerKeys[low]); break;
            case 0xC: terminal.press(console::scanKey(kScanCodes[low])); break;
            case 0xD: terminal.press(console::charKey(kControlKeys[low])); break;
            case 0xE:
                for (int i = 0; i <= low; ++i) terminal.pause();
                break;
            default:
                if (low < 8) {
                    terminal.press(console::charKey(static_cast<char>(nextByte())));
                } else {
                    terminal.press(console::scanKey(nextByte()));
                }
                break;
        }
    }
}

// --- The menu file the programs find -------------------------------------

// The scripted current directory's menu file in the given shape, as a probe
// of the platform finds it: a directory is an access error.
void placeMenuFile(terminals::scripted::ScriptedFiles& files, MenuFile menu) {
    switch (menu) {
        case MenuFile::None: break;
        case MenuFile::Regular: files.place("ZEK.EXE"); break;
        case MenuFile::Directory: files.place("ZEK.EXE", console::code::PathFileAccessError); break;
    }
}

// --- Reading the last screen ---------------------------------------------

std::string rowOf(const console::Grid& grid, int row) { return console::rowText(grid, row); }

// Every cell but the first firstRowLength of row 1 is this blank.
bool blankBesides(const console::Grid& grid, std::size_t firstRowLength, console::Cell blank) {
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = row == 1 ? static_cast<int>(firstRowLength) + 1 : 1;
             column <= console::kColumns;
             ++column) {
            if (grid[row - 1][column - 1] != blank) return false;
        }
    }
    return true;
}

// A whole number in its print form at text[at...]: a blank or "-", digits,
// a blank. Moves at past it.
std::optional<long> printedNumber(std::string_view text, std::size_t& at) {
    if (at >= text.size() || (text[at] != ' ' && text[at] != '-')) return std::nullopt;
    const bool negative = text[at] == '-';
    std::size_t end = at + 1;
    long value = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 10) {
        value = value * 10 + (text[end] - '0');
        ++end;
    }
    if (end == at + 1 || end >= text.size() || text[end] != ' ') return std::nullopt;
    at = end + 1;
    return negative ? -value : value;
}

struct Report {
    long code;
    long line;
};

// quorvan's report: row 2 "ERROR # 13 has occured in LINE # 2010 .", row 4
// the notice, on a grey and black screen.
std::optional<Report> quorvanReport(const console::Grid& grid) {
    const std::string row = rowOf(grid, 2);
    constexpr std::string_view kError = "ERROR #";
    constexpr std::string_view kOccured = "has occured in LINE #";
    if (!row.starts_with(kError) ||
        !rowOf(grid, 4).starts_with("Notify programmer of this error.")) {
        return std::nullopt;
    }
    std::size_t at = kError.size();
    const std::optional<long> code = printedNumber(row, at);
    if (!code || std::string_view(row).substr(at, kOccured.size()) != kOccured) return std::nullopt;
    at += kOccured.size();
    const std::optional<long> line = printedNumber(row, at);
    if (!line || row[at] != '.') return std::nullopt;
    return Report{*code, *line};
}

// talmeris's report: row 1 holds the code and, from column 15, the line;
// every other cell a blank in the colours of the failure.
std::optional<Report> talmerisReport(const console::Grid& grid) {
    const std::string row = rowOf(grid, 1);
    std::size_t at = 0;
    const std::optional<long> code = printedNumber(row, at);
    if (!code || at > 14 || row.substr(at, 14 - at).find_first_not_of(' ') != std::string::npos) {
        return std::nullopt;
    }
    at = 14;
    const std::optional<long> line = printedNumber(row, at);
    const console::Cell blank{' ', grid[0][0].foreground, grid[0][0].background};
    if (!line || !blankBesides(grid, at, blank)) return std::nullopt;
    return Report{*code, *line};
}

bool showsFatalReport(const console::Grid& grid) {
    for (int row = 1; row <= console::kRows; ++row) {
        if (rowOf(grid, row).find("Hit any key to return to system") != std::string::npos)
            return true;
    }
    return false;
}

bool showsBreak(const console::ScreenImage& image) {
    // "*Break*" stands where the cursor was; it may have wrapped onto the
    // cursor's row: from the row above, or from row 25 onto row 24, where
    // text that runs past the end of row 25 goes on.
    const int row = image.cursorRow;
    const std::string cursorRow = rowOf(image.grid, row);
    const std::string above = row > 1 ? rowOf(image.grid, row - 1) : std::string();
    const std::string fromBottom =
        row == console::kRows - 1 ? rowOf(image.grid, console::kRows) : std::string();
    return (above + cursorRow).find("*Break*") != std::string::npos ||
           (fromBottom + cursorRow).find("*Break*") != std::string::npos;
}

// --- The run --------------------------------------------------------------

struct ProgramUnderTest {
    std::string_view module;
    console::ProgramBody body;
    std::optional<Report> (*report)(const console::Grid&);
};

const ProgramUnderTest kQuorvan{"QUORVAN", singleday::runQuorvan, quorvanReport};
const ProgramUnderTest kTalmeris{"TALMERIS", monthchart::runTalmeris, talmerisReport};

// Checks every image as it is shown.
class CheckingTerminal : public terminals::scripted::ScriptedTerminal {
public:
    void present(const console::ScreenImage& image) override {
        fuzz::checkGrid(image.grid);
        require(image.cursorRow >= 1 && image.cursorRow <= console::kRows,
                "the shown cursor row is 1..25");
        require(image.cursorColumn >= 1 && image.cursorColumn <= console::kColumns,
                "the shown cursor column is 1..80");
        ScriptedTerminal::present(image);
    }
};

std::string describe(const console::ScreenImage& shown) { return console::renderGrid(shown.grid); }

void checkReportCode(const Report& report, MenuFile menu, const console::ScreenImage& shown) {
    const bool typeMismatch = report.code == console::code::TypeMismatch;
    const bool menuIsDirectory =
        report.code == console::code::PathFileAccessError && menu == MenuFile::Directory;
    require(typeMismatch || menuIsDirectory,
            "a report shows only 13, or 75 for a menu file that is a directory",
            describe(shown));
    require(report.line > 0, "a report names the program line of the failure", describe(shown));
}

void checkEnding(const ProgramUnderTest& program, const std::optional<console::Ending>& ending,
                 MenuFile menu, const console::ScreenImage& shown) {
    require(!showsFatalReport(shown.grid), "no fatal report appears", describe(shown));
    if (!ending) {
        // The keys ran out; quorvan may be waiting for a key under its report.
        if (const std::optional<Report> report = program.report(shown.grid))
            checkReportCode(*report, menu, shown);
        return;
    }
    switch (ending->kind) {
        case console::Ending::Kind::Signal:
            require(false, "no signal ends a run on the scripted terminal");
            break;
        case console::Ending::Kind::ReplaceProcess: {
            require(menu == MenuFile::Regular && ending->path == "./ZEK.EXE",
                    "only a regular ZEK.EXE is started, by the name ./ZEK.EXE",
                    ending->path);
            const console::Cell yellow{' ', 14, 0};
            require(rowOf(shown.grid, 1).starts_with("LOADING MENU.... ") &&
                        shown.grid[0][0].foreground == 14 && shown.grid[0][0].background == 0 &&
                        blankBesides(shown.grid, 17, yellow),
                    "the hand-off leaves \"LOADING MENU.... \" in yellow on a black screen",
                    describe(shown));
            break;
        }
        case console::Ending::Kind::Exit: {
            require(
                ending->status == 0, "every end of a program gives exit status 0", describe(shown));
            if (blankBesides(shown.grid, 0, console::Cell{' ', 7, 0})) {
                require(menu == MenuFile::None,
                        "the quiet end happens only without ZEK.EXE",
                        describe(shown));
            } else if (const std::optional<Report> report = program.report(shown.grid)) {
                checkReportCode(*report, menu, shown);
            } else {
                require(showsBreak(shown),
                        "an exit is the quiet end, the report or *Break*",
                        describe(shown));
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t header = size > 0 ? data[0] : 0;
    const ProgramUnderTest& program = (header & 1) != 0 ? kTalmeris : kQuorvan;
    constexpr std::array<MenuFile, 4> kMenuFiles{
        MenuFile::None, MenuFile::Regular, MenuFile::Directory, MenuFile::None};
    const MenuFile menu = kMenuFiles[(header >> 1) & 3];

    CheckingTerminal terminal;
    if (size > 1) queueKeys(terminal, data + 1, size - 1);
    placeMenuFile(terminal.scriptedFiles(), menu);
    const std::optional<console::Ending> ending =
        terminals::scripted::runHeadless(terminal, program.module, program.body);
    checkEnding(program, ending, menu, terminal.shown());
    return 0;
}
