#include "terminals/native/command_line.hpp"

#include <cstdio>
#include <vector>

namespace console {
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kWindowsHelpOption = "/?";

std::string usageLine(const Program& program) {
    return "usage: " + std::string(program.name) + " [--help | --version]\n";
}

// The argument as it can be shown in a terminal: a control character or a
// byte beyond ASCII as \xNN, so that an argument cannot send escape
// sequences to the terminal it is reported on.
std::string shown(std::string_view argument) {
    // A backslash is escaped too, as \x5C, so a typed backslash cannot be mistaken for the start
    // of an escape. An ESC byte comes out as \x1B.
    std::string text;
    for (const char c : argument) {
        // Where char is signed, a byte such as 0xE9 is negative and would print as \xFFFFFFE9, too
        // long for the buffer; as unsigned char it gives \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126 && c != '\\') {
            text += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        }
    }
    return text;
}

bool isHelpOption(std::string_view argument, CommandLineHost host) {
    return argument == kHelpOption || argument == kShortHelpOption ||
           (host == CommandLineHost::Windows && argument == kWindowsHelpOption);
}

bool isOption(std::string_view argument, CommandLineHost host) {
    return isHelpOption(argument, host) || argument == kVersionOption;
}

// The argument a refusal names: the first that is no option, or the second
// option where two are given.
std::string_view refusedArgument(std::span<const std::string_view> arguments,
                                 CommandLineHost host) {
    // Needs at least one argument, and at least two where all are options. answerCommandLine sees
    // to both by answering an empty line and a single option before it. "--help NAME" names NAME;
    // "--help --version" names "--version".
    for (const std::string_view argument : arguments) {
        if (!isOption(argument, host)) return argument;
    }
    return arguments[1];
}

// Every line shorter than 80 columns, so that none wraps in a console.
std::string helpText(const Program& program, CommandLineHost host) {
    const std::string name(program.name);
    std::string text = usageLine(program) + "\n" + std::string(program.description) +
                       "It takes no other arguments: everything is asked on its 80x25 screen.\n\n";
    if (host == CommandLineHost::Windows) {
        return text +
               "  -h, --help, /?  show this help and exit\n"
               "  --version       show the version and exit\n\n"
               "More in README.txt, in the folder that holds " + name + ".exe.\n";
    }
    return text +
           "  -h, --help  show this help and exit\n"
           "  --version   show the version and exit\n\n"
           "More in the manual: man " + name + " once installed,\n"
           "or from the top of a build tree: man -l man/" + name + ".6\n";
}

}  // namespace

void complain(std::string_view programName, std::string_view message) {
    // A string_view need not end in a NUL, so each text is printed with its length as the
    // precision, which printf takes as an int.
    std::fprintf(stderr,
                 "%.*s: %.*s\n",
                 static_cast<int>(programName.size()),
                 programName.data(),
                 static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
}

CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    const Program& program, CommandLineHost host) {
    const std::string name(program.name);
    if (arguments.empty()) return {};
    if (arguments.size() == 1 && isHelpOption(arguments[0], host)) {
        return {CommandLineAnswer::Kind::Help, helpText(program, host), {}, 0};
    }
    if (arguments.size() == 1 && arguments[0] == kVersionOption) {
        return {CommandLineAnswer::Kind::Version,
                name + " " + std::string(program.version) + "\n",
                {},
                0};
    }
    const std::string_view refused = refusedArgument(arguments, host);
    return {CommandLineAnswer::Kind::Refuse,
            {},
            name + ": unexpected argument \"" + shown(refused) + "\"\n" + usageLine(program),
            kUsageStatus};
}

std::optional<int> handleCommandLine(int argc, char** argv, const Program& program,
                                     CommandLineHost host) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const CommandLineAnswer answer = answerCommandLine(arguments, program, host);
    if (answer.kind == CommandLineAnswer::Kind::Run) return std::nullopt;
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    // A full disk or a closed stdout is an error a script should see.
    if (std::fflush(stdout) != 0 && answer.status == 0) return 1;
    return answer.status;
}

}  // namespace console
