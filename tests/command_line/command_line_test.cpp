// The command line both programs share: --help and --version answer on
// stdout with status 0, --print NAME BORN [DAY] asks for a printed reading,
// anything else is one line on stderr, the usage and status 2, and no
// arguments runs the program. On Windows /? is --help, and the help sends
// the reader to README.txt instead of the manual.

#include "command_line/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

using namespace console;
namespace {

// The expected texts below are written out by hand from these values: "quorvan" opens each error
// line and the version, "2.1" follows it there, and "/usr/games" turns up in the crontab line of
// the POSIX help. A change here needs the same change in those literals.
constexpr Program kProgram{
    "quorvan", "QUORVAN", "quorvan reads one day.\n", "2.1", nullptr, "DAY", nullptr, "/usr/games"};
// Compared byte for byte with the start of the help, so the line breaks and the indent of the
// second line count as much as the words.
constexpr std::string_view kUsage =
    "usage: quorvan [--help | --version]\n"
    "       quorvan --print [--color=WHEN] NAME BORN [DAY]\n";

constexpr CommandLineHost kHosts[] = {CommandLineHost::Posix, CommandLineHost::Windows};

// Each case answers alike on both hosts, unless it names one.
struct CommandLineCase {
    const char* name;
    // The program's own name is not among them: an empty list stands for a run without arguments.
    // The views point at string literals, which outlive the table.
    std::vector<std::string_view> arguments;
    CommandLineAnswer::Kind kind;
    int status;
    std::string err;  // stderr exactly
    // Left empty, the case runs on both hosts; set, on that host alone. "/?" needs it, as Windows
    // answers it with the help and POSIX refuses it as an unexpected argument.
    std::optional<CommandLineHost> only{};
};

// Must stay above kCases: both are built at run time, in the order they are defined in this file,
// and the table's error texts are joined from this string.
const std::string kHint = "Try 'quorvan --help' for more information.\n";

// Help and version win over errors elsewhere on the line, so {"-x", "--version"} answers with the
// version, but they are not looked for after "--", so {"--", "--help"} is refused. Quoted
// arguments keep 40 characters: the 52 letters of the long one are cut after the second N (26 +
// 14) and end in "...".
const CommandLineCase kCases[] = {
    {"no arguments", {}, CommandLineAnswer::Kind::Run, 0, ""},
    {"--help", {"--help"}, CommandLineAnswer::Kind::Help, 0, ""},
    {"-h", {"-h"}, CommandLineAnswer::Kind::Help, 0, ""},
    {"--version", {"--version"}, CommandLineAnswer::Kind::Version, 0, ""},
    // --help and --version answer whatever else comes, the first of them.
    {"--help and more", {"--help", "x"}, CommandLineAnswer::Kind::Help, 0, ""},
    {"--help, then --version", {"--help", "--version"}, CommandLineAnswer::Kind::Help, 0, ""},
    {"--version, then --help", {"--version", "--help"}, CommandLineAnswer::Kind::Version, 0, ""},
    {"-h twice", {"-h", "-h"}, CommandLineAnswer::Kind::Help, 0, ""},
    {"--help after --print",
     {"--print", "AL", "1950-03-10", "--help"},
     CommandLineAnswer::Kind::Help,
     0,
     ""},
    {"--version after an unknown option",
     {"-x", "--version"},
     CommandLineAnswer::Kind::Version,
     0,
     ""},
    {"/? and more on Windows",
     {"/?", "x"},
     CommandLineAnswer::Kind::Help,
     0,
     "",
     CommandLineHost::Windows},
    {"/? on Windows", {"/?"}, CommandLineAnswer::Kind::Help, 0, "", CommandLineHost::Windows},
    // Anything else: the problem and the hint to --help.
    {"an unknown option",
     {"-x"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unknown option \"-x\"\n" + kHint},
    {"an option with a value",
     {"--help=all"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unknown option \"--help=all\"\n" + kHint},
    {"a word",
     {"john"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"john\"\n" + kHint},
    {"an empty argument",
     {""},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"\"\n" + kHint},
    // Control characters are shown, not sent to the terminal; a long argument is cut.
    {"an escape sequence",
     {"\x1b[2J"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"\\x1B[2J\"\n" + kHint},
    {"a long argument",
     {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN...\"\n" + kHint},
    {"/? elsewhere",
     {"/?"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"/?\"\n" + kHint,
     CommandLineHost::Posix},
    {"--print without a birth date",
     {"--print", "AL"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: --print takes NAME BORN [DAY]\n" + kHint},
    {"--print with four",
     {"--print", "AL", "1950-03-10", "2026-12-25", "x"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: --print takes NAME BORN [DAY]\n" + kHint},
    {"--print twice",
     {"--print", "AL", "--print", "1950-03-10"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: --print is given twice\n" + kHint},
    {"an unknown option with --print",
     {"--print", "--colour", "AL", "1950-03-10"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unknown option \"--colour\"\n" + kHint},
    {"--color without --print",
     {"--color=always"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: --color goes with --print\n" + kHint},
    {"--color with another word",
     {"--print", "AL", "1950-03-10", "--color=sometimes"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: --color takes always, never or auto, not \"sometimes\"\n" + kHint},
    // After "--" nothing is an option, --help and --print included.
    {"--print after --",
     {"--", "--print", "AL", "1950-03-10"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"--\"\n" + kHint},
    {"--help after --",
     {"--", "--help"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"--\"\n" + kHint},
};

struct PrintCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Filled in the order name, born, period, colour; the period stays empty when no third word is
    // given.
    PrintRequest expected;
};

// A --color option counts before or after --print, and a later one replaces an earlier: "no", then
// "force", ends as Always. Without =WHEN it does not take the next word as its value, so
// {"--color", "--print", ...} still asks for a printed reading.
const PrintCase kPrintCases[] = {
    {"name and birth date",
     {"--print", "JOHN DOE", "1950-03-10"},
     {"JOHN DOE", "1950-03-10", "", ColourWhen::Auto}},
    {"and the day",
     {"--print", "AL", "1950-03-10", "2026-12-25"},
     {"AL", "1950-03-10", "2026-12-25", ColourWhen::Auto}},
    {"--color alone is always",
     {"--color", "--print", "AL", "x"},
     {"AL", "x", "", ColourWhen::Always}},
    {"--color=never after",
     {"--print", "AL", "x", "--color=never"},
     {"AL", "x", "", ColourWhen::Never}},
    {"GNU's other words",
     {"--color=if-tty", "--print", "AL", "x"},
     {"AL", "x", "", ColourWhen::Auto}},
    {"the last --color counts",
     {"--color=no", "--color=force", "--print", "AL", "x"},
     {"AL", "x", "", ColourWhen::Always}},
    // The form of the dates is the program's to judge: passed as given.
    {"a name after --",
     {"--print", "--", "-X-", "1950-03-10"},
     {"-X-", "1950-03-10", "", ColourWhen::Auto}},
    {"--help after -- is a name",
     {"--print", "--", "--help", "1950-03-10"},
     {"--help", "1950-03-10", "", ColourWhen::Auto}},
    {"a single dash is a name",
     {"--print", "-", "1950-03-10"},
     {"-", "1950-03-10", "", ColourWhen::Auto}},
};

TEST(CommandLine, PrintTakesNameBornAndPeriodWithColourAnywhere) {
    for (const PrintCase& c : kPrintCases) {
        const CommandLineAnswer answer =
            answerCommandLine(c.arguments, kProgram, CommandLineHost::Posix);
        // A fatal check, since the print fields say nothing useful in an answer of another kind.
        // It ends the test, so rows after a failing one are not tried; the error text is added to
        // show why the line was refused.
        ASSERT_EQ(answer.kind, CommandLineAnswer::Kind::Print) << c.name << ": " << answer.err;
        EXPECT_EQ(answer.print.name, c.expected.name) << c.name;
        EXPECT_EQ(answer.print.born, c.expected.born) << c.name;
        EXPECT_EQ(answer.print.period, c.expected.period) << c.name;
        EXPECT_EQ(answer.print.colour, c.expected.colour) << c.name;
    }
}

TEST(CommandLine, AnswersEachForm) {
    for (const CommandLineHost host : kHosts) {
        for (const CommandLineCase& c : kCases) {
            // The order of the two conditions matters: the optional may be read only once it is
            // known to hold a host.
            if (c.only && *c.only != host) continue;
            // The checks below name the case but not the host, so the host is added to their
            // failures until this turn of the loop ends.
            SCOPED_TRACE(host == CommandLineHost::Windows ? "Windows" : "POSIX");
            const CommandLineAnswer answer = answerCommandLine(c.arguments, kProgram, host);
            EXPECT_EQ(answer.kind, c.kind) << c.name;
            EXPECT_EQ(answer.status, c.status) << c.name;
            EXPECT_EQ(answer.err, c.err) << c.name;
            // Help and version do write to stdout, and their texts are checked in the tests below;
            // here it is the kinds that must leave stdout empty.
            if (c.kind == CommandLineAnswer::Kind::Refuse ||
                c.kind == CommandLineAnswer::Kind::Run) {
                EXPECT_EQ(answer.out, "") << c.name;
            }
        }
    }
}

TEST(CommandLine, VersionIsTheNameAndTheNumber) {
    for (const CommandLineHost host : kHosts) {
        EXPECT_EQ(answerCommandLine(std::vector<std::string_view>{"--version"}, kProgram, host).out,
                  "quorvan 2.1\n");
    }
}

// Hands back the text alone; that the answer is of the help kind, with status 0 and nothing on
// stderr, is checked through kCases.
std::string helpOn(CommandLineHost host, std::string_view option = "--help") {
    return answerCommandLine(std::vector<std::string_view>{option}, kProgram, host).out;
}

TEST(CommandLine, HelpSaysWhatAndWhereToReadMoreInLinesThatFitAConsole) {
    struct Case {
        CommandLineHost host;
        std::vector<std::string> mentions;
        // Text that belongs to the other host's help and must be absent. The blank at the end of
        // "man " matters: without it the search would also match inside a word such as "command".
        std::string never;
    };
    const Case cases[] = {
        {CommandLineHost::Posix,
         {"man quorvan",
          "man -l man/quorvan.6",
          "~/.profile",
          "0 7 * * *  /usr/games/quorvan --print \"JOHN DOE\" 1950-03-10\n"},
         "README.txt"},
        {CommandLineHost::Windows, {"README.txt", "quorvan.exe", "/?"}, "man "},
    };
    for (const Case& c : cases) {
        const std::string help = helpOn(c.host);
        // Adds the whole help text to a failure, since a failed search by itself does not show
        // what was searched.
        SCOPED_TRACE(help);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; find would accept the usage further down as well.
        EXPECT_EQ(help.rfind(kUsage, 0), 0u);
        EXPECT_NE(help.find("quorvan reads one day.\n"), std::string::npos);
        EXPECT_NE(help.find("Without arguments it asks everything"), std::string::npos);
        EXPECT_NE(help.find("--print NAME BORN [DAY]"), std::string::npos);
        EXPECT_NE(help.find("YYYY-MM-DD (today when left out)"), std::string::npos);
        EXPECT_NE(help.find("--color[=WHEN]"), std::string::npos);
        EXPECT_NE(help.find("NO_COLOR"), std::string::npos);
        for (const std::string& mention : c.mentions)
            EXPECT_NE(help.find(mention), std::string::npos) << mention;
        EXPECT_EQ(help.find(c.never), std::string::npos);
        std::istringstream lines(help);
        // At most 79 characters a line, one short of the usual 80 columns. The size counts bytes,
        // so a UTF-8 character outside ASCII would count more than once.
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
        EXPECT_EQ(helpOn(c.host, "-h"), help);
    }
}

}  // namespace
}  // namespace command_line
