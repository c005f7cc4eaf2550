// The command line both programs share: --help and --version answer on
// stdout with status 0, anything else is one line on stderr, the usage and
// status 2, and no arguments runs the program. On Windows /? is --help, and
// the help sends the reader to README.txt instead of the manual.

#include "terminals/native/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

// The expectations below are spelled out from these values, so changing one means changing the
// literals too: the first string opens the usage and refusal lines, the fourth is the number in
// "quorvan 2.1", and the third has to turn up unchanged in the help.
constexpr Program kProgram{"quorvan", "QUORVAN", "quorvan reads one day.\n", "2.1", nullptr};
// Ends in a newline because it is compared whole, both as the last line of a refusal and as the
// first line of the help. Being constexpr, it is ready when kCases is built during static
// initialisation.
constexpr std::string_view kUsage = "usage: quorvan [--help | --version]\n";

constexpr CommandLineHost kHosts[] = {CommandLineHost::Posix, CommandLineHost::Windows};

// Each case answers alike on both hosts, unless it names one.
struct CommandLineCase {
    const char* name;
    // The views point at string literals, which outlive the table, so a row may keep them without
    // copying.
    std::vector<std::string_view> arguments;
    CommandLineAnswer::Kind kind;
    int status;
    std::string err;  // stderr exactly
    // Empty means the row runs on both hosts. The default lets a row that is not tied to one host
    // leave it out.
    std::optional<CommandLineHost> only{};
};

// A refusal names the first argument that cannot stand where it is, not simply the first one:
// {"--help", "x"} blames "x", and {"--help", "--version"} blames "--version", since one option is
// all that is accepted. In the escape sequence row the single byte 0x1B is expected back as the
// four characters \x1B, with the printable "[2J" after it left as it was.
const CommandLineCase kCases[] = {
    {"no arguments", {}, CommandLineAnswer::Kind::Run, 0, ""},
    {"--help", {"--help"}, CommandLineAnswer::Kind::Help, 0, ""},
    {"-h", {"-h"}, CommandLineAnswer::Kind::Help, 0, ""},
    {"--version", {"--version"}, CommandLineAnswer::Kind::Version, 0, ""},
    {"an unknown option",
     {"-x"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"-x\"\n" + std::string(kUsage)},
    {"a word",
     {"john"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"john\"\n" + std::string(kUsage)},
    {"an empty argument",
     {""},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"\"\n" + std::string(kUsage)},
    {"an option with a value",
     {"--help=all"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"--help=all\"\n" + std::string(kUsage)},
    {"--help and more",
     {"--help", "x"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"x\"\n" + std::string(kUsage)},
    {"both options",
     {"--help", "--version"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"--version\"\n" + std::string(kUsage)},
    {"-h twice",
     {"-h", "-h"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"-h\"\n" + std::string(kUsage)},
    // Control characters are shown, not sent to the terminal.
    {"an escape sequence",
     {"\x1b[2J"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"\\x1B[2J\"\n" + std::string(kUsage)},
    {"/? on Windows", {"/?"}, CommandLineAnswer::Kind::Help, 0, "", CommandLineHost::Windows},
    {"/? elsewhere",
     {"/?"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"/?\"\n" + std::string(kUsage),
     CommandLineHost::Posix},
    {"/? and more on Windows",
     {"/?", "x"},
     CommandLineAnswer::Kind::Refuse,
     2,
     "quorvan: unexpected argument \"x\"\n" + std::string(kUsage),
     CommandLineHost::Windows},
};

// Twelve rows run on both hosts, two on Windows alone and one on POSIX alone, so the loops make 14
// checks for Windows and 13 for POSIX.
TEST(CommandLine, AnswersEachForm) {
    for (const CommandLineHost host : kHosts) {
        for (const CommandLineCase& c : kCases) {
            if (c.only && *c.only != host) continue;
            SCOPED_TRACE(host == CommandLineHost::Windows ? "Windows" : "POSIX");
            const CommandLineAnswer answer = answerCommandLine(c.arguments, kProgram, host);
            EXPECT_EQ(answer.kind, c.kind) << c.name;
            EXPECT_EQ(answer.status, c.status) << c.name;
            EXPECT_EQ(answer.err, c.err) << c.name;
            // Help and Version do write to stdout, and the two tests that follow check their text.
            // Here it only matters that a run or a refusal leaves stdout empty, so that redirected
            // output holds no stray text.
            if (c.kind == CommandLineAnswer::Kind::Refuse || c.kind == CommandLineAnswer::Kind::Run) {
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

std::string helpOn(CommandLineHost host, std::string_view option = "--help") {
    return answerCommandLine(std::vector<std::string_view>{option}, kProgram, host).out;
}

TEST(CommandLine, HelpSaysWhatAndWhereToReadMoreInLinesThatFitAConsole) {
    struct Case {
        CommandLineHost host;
        std::vector<std::string> mentions;
        // Text that belongs to the other host's help. The space in "man " matters: a bare "man"
        // would also be found inside a word such as "command".
        std::string never;
    };
    const Case cases[] = {
        {CommandLineHost::Posix, {"man quorvan", "man -l man/quorvan.6"}, "README.txt"},
        {CommandLineHost::Windows, {"README.txt", "quorvan.exe", "/?"}, "man "},
    };
    for (const Case& c : cases) {
        const std::string help = helpOn(c.host);
        SCOPED_TRACE(help);
        // rfind with position 0 can match only at the very start, so the result is 0 when the help
        // opens with the usage line and npos otherwise.
        EXPECT_EQ(help.rfind(kUsage, 0), 0u);
        EXPECT_NE(help.find("quorvan reads one day.\n"), std::string::npos);
        EXPECT_NE(help.find("no other arguments"), std::string::npos);
        for (const std::string& mention : c.mentions) EXPECT_NE(help.find(mention), std::string::npos) << mention;
        EXPECT_EQ(help.find(c.never), std::string::npos);
        std::istringstream lines(help);
        // getline drops the newline, so a line may hold at most 79 bytes, which leaves the last
        // column of an 80-column console free.
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
        EXPECT_EQ(helpOn(c.host, "-h"), help);
    }
}

}  // namespace
}  // namespace console
