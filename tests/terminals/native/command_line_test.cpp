// The command line both programs share: --help and --version answer on
// stdout with status 0, anything else is one line on stderr, the usage and
// status 2, and no arguments runs the program.

#include "terminals/native/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

constexpr Program kProgram{"quorvan", "QUORVAN", "quorvan reads one day.\n", "2.1", nullptr};
constexpr std::string_view kUsage = "usage: quorvan [--help | --version]\n";

struct CommandLineCase {
    const char* name;
    std::vector<std::string_view> arguments;
    CommandLineAnswer::Kind kind;
    int status;
    std::string err;  // stderr exactly
};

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
};

TEST(CommandLine, AnswersEachForm) {
    for (const CommandLineCase& c : kCases) {
        const CommandLineAnswer answer = answerCommandLine(c.arguments, kProgram);
        EXPECT_EQ(answer.kind, c.kind) << c.name;
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.err, c.err) << c.name;
        if (c.kind == CommandLineAnswer::Kind::Refuse || c.kind == CommandLineAnswer::Kind::Run) {
            EXPECT_EQ(answer.out, "") << c.name;
        }
    }
}

TEST(CommandLine, VersionIsTheNameAndTheNumber) {
    EXPECT_EQ(answerCommandLine(std::vector<std::string_view>{"--version"}, kProgram).out,
              "quorvan 2.1\n");
}

TEST(CommandLine, HelpSaysWhatAndWhereToReadMore) {
    const std::string help =
        answerCommandLine(std::vector<std::string_view>{"--help"}, kProgram).out;
    EXPECT_EQ(help.rfind(kUsage, 0), 0u) << help;
    EXPECT_NE(help.find("quorvan reads one day.\n"), std::string::npos) << help;
    EXPECT_NE(help.find("no other arguments"), std::string::npos) << help;
    EXPECT_NE(help.find("man quorvan"), std::string::npos) << help;
    EXPECT_NE(help.find("man -l man/quorvan.6"), std::string::npos) << help;
    EXPECT_EQ(answerCommandLine(std::vector<std::string_view>{"-h"}, kProgram).out, help);
}

}  // namespace
}  // namespace console
