/*
 * Turns the arguments into one CommandLineAnswer, then acts on it. answerCommandLine only decides:
 * it fills in the kind, the texts and the status and writes nothing. handleCommandLine gathers
 * argv, gets that answer and carries it out, by handing a print request to runPrint or by writing
 * the texts to stderr and stdout. Help and version are looked for first, then printing, and
 * whatever is left is refused. Text taken from an argument goes through shown before it enters a
 * refusal.
 */
#include "command_line/command_line.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command_line/refusal_words.hpp"

namespace command_line {

using namespace console;
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kWindowsHelpOption = "/?";
constexpr std::string_view kPrintOption = "--print";
constexpr std::string_view kColourOption = "--color";
constexpr std::string_view kEndOfOptions = "--";

// The second line is indented by seven blanks, the width of "usage: ", so that both forms start in
// the same column.
std::string usageLine(const Program& program) {
    const std::string name(program.name);
    return "usage: " + name + " [--help | --version]\n       " + name +
           " --print [--color=WHEN] NAME BORN [" + std::string(program.periodArgument) + "]\n";
}

// The argument as it can be shown in a terminal: a control character or a
// byte beyond ASCII as \xNN, so that an argument cannot send escape
// sequences to the terminal it is reported on; a long one cut.
std::string shown(std::string_view argument) {
    std::string text;
    for (const char c : argument.substr(0, kLongestShownAnswer)) {
        // Unsigned, because a plain char may be negative: byte E9 would fail the range test as
        // intended, but print as \xFFFFFFE9 and be cut by the buffer.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5C, so that a typed \x1B cannot be confused with an
        // escape made here.
        if (byte >= 32 && byte <= 126 && c != '\\') {
            text += c;
        } else {
            // Four characters and the terminating null fit: "\x", then two digits for a byte of at
            // most FF.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        }
    }
    // The limit counts bytes of the argument, not of the text shown, which can be four times as
    // long when every byte is escaped.
    return argument.size() > kLongestShownAnswer ? text + "..." : text;
}

bool isHelpOption(std::string_view argument, CommandLineHost host) {
    return argument == kHelpOption || argument == kShortHelpOption ||
           (host == CommandLineHost::Windows && argument == kWindowsHelpOption);
}

// --help or --version, whichever comes first before "--", answers whatever
// else is given, as in GNU programs.
std::optional<CommandLineAnswer::Kind> askedToTell(std::span<const std::string_view> arguments,
                                                   CommandLineHost host) {
    for (const std::string_view argument : arguments) {
        // After "--" come operands, so "--print -- --help 1950-03-10" prints a reading for the
        // name --help.
        if (argument == kEndOfOptions) break;
        if (isHelpOption(argument, host)) return CommandLineAnswer::Kind::Help;
        if (argument == kVersionOption) return CommandLineAnswer::Kind::Version;
    }
    return std::nullopt;
}

// The "=" is part of the test, so "--colors" is no colour option and ends up refused as unknown.
bool isColourOption(std::string_view argument) {
    return argument == kColourOption || argument.starts_with(std::string(kColourOption) + "=");
}

// A colour option alone counts as well, so that printAnswer can say what it lacks instead of the
// option being called unknown.
bool asksToPrint(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == kEndOfOptions) return false;
        if (argument == kPrintOption || isColourOption(argument)) return true;
    }
    return false;
}

// The problem, and where to read what the program takes.
CommandLineAnswer refusal(const Program& program, const std::string& problem) {
    const std::string name(program.name);
    return {CommandLineAnswer::Kind::Refuse,
            {},
            name + ": " + problem + "\nTry '" + name + " --help' for more information.\n",
            kUsageStatus,
            {}};
}

// A lone "-" and "--" are called arguments, not options; "--" gets here when it comes first and
// nothing before it asked for help or a print.
std::string unexpected(std::string_view argument) {
    const bool option =
        argument.size() > 1 && argument.starts_with('-') && argument != kEndOfOptions;
    return std::string(option ? "unknown option \"" : "unexpected argument \"") + shown(argument) +
           "\"";
}

// --print NAME BORN [PERIOD], with --color[=WHEN] before or after, and "--"
// before a name that starts with '-'.
CommandLineAnswer printAnswer(std::span<const std::string_view> arguments, const Program& program) {
    PrintRequest request;
    bool print = false;
    bool optionsEnded = false;
    std::vector<std::string_view> operands;
    for (const std::string_view argument : arguments) {
        // Only the first "--" is dropped; a second one falls through to the operands.
        if (!optionsEnded && argument == kEndOfOptions) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == kPrintOption) {
            // A repeated --print is refused, while a repeated colour option simply replaces the
            // one before.
            if (print) return refusal(program, "--print is given twice");
            print = true;
        } else if (!optionsEnded && isColourOption(argument)) {
            // The 1 skips the "=": "--color=never" gives "never". "--color=" gives an empty word,
            // which colourWhenOf does not know, so it is refused.
            const std::string_view word =
                argument == kColourOption ? "always" : argument.substr(kColourOption.size() + 1);
            const std::optional<ColourWhen> when = colourWhenOf(word);
            if (!when) {
                return refusal(program,
                               "--color takes always, never or auto, not \"" + shown(word) + "\"");
            }
            // With a lone "-" the size test below fails, so it is taken as an operand, as is an
            // empty argument.
            request.colour = *when;
        } else if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
            return refusal(program, unexpected(argument));
        } else {
            operands.push_back(argument);
        }
    }
    // Checked after the loop, since --print may stand anywhere among the options and operands.
    if (!print) return refusal(program, "--color goes with --print");
    if (operands.size() < 2 || operands.size() > 3) {
        return refusal(program,
                       "--print takes NAME BORN [" + std::string(program.periodArgument) + "]");
    }
    // Operands count by position, wherever options stood between them. The request holds strings
    // of its own, so it does not depend on the argument views.
    request.name = operands[0];
    request.born = operands[1];
    // Without a third operand the period stays empty, which stands for today or this month.
    if (operands.size() == 3) request.period = operands[2];
    return {CommandLineAnswer::Kind::Print, {}, {}, 0, request};
}

// Every line shorter than 80 columns, so that none wraps in a console.
std::string helpText(const Program& program, CommandLineHost host) {
    const std::string name(program.name);
    const std::string period(program.periodArgument);
    // Any period argument other than exactly "DAY" gets the monthly wording, and the cron line for
    // 7:00 on the first of the month instead of every day.
    const bool day = period == "DAY";
    const bool windows = host == CommandLineHost::Windows;
    // The description is followed directly by the next sentence, so it has to bring its own line
    // end.
    std::string text =
        usageLine(program) + "\n" + std::string(program.description) +
        "Without arguments it asks everything on its 80x25 screen.\n\n"
        "  --print NAME BORN [" +
        period +
        "]\n"
        "                  answer its questions with these and print the page it then\n"
        "                  shows, without a terminal: BORN as YYYY-MM-DD, " +
        period +
        " as\n"
        "                  " +
        (day ? "YYYY-MM-DD (today" : "YYYY-MM (this month") +
        " when left out); a refused answer gives\n"
        "                  its message on stderr and status 2\n"
        "  --color[=WHEN]  colour the printed page: auto (the default; only to a\n"
        "                  terminal, and not with NO_COLOR set), always or never\n" +
        (windows ? "  -h, --help, /?  show this help and exit\n"
                 : "  -h, --help      show this help and exit\n") +
        "  --version       show the version and exit\n\n";
    if (windows) return text + "More in README.txt, in the folder that holds " + name + ".exe.\n";
    // cron runs a job with PATH=/usr/bin:/bin: its line names the program
    // where this build installs it.
    return text + "A login message (in ~/.profile), and a mail from cron " +
           (day ? "every morning" : "on the first of each month") +
           ":\n"
           "  " +
           name +
           " --print \"JOHN DOE\" 1950-03-10\n"
           "  " +
           (day ? "0 7 * * *" : "0 7 1 * *") + "  " + std::string(program.installedDirectory) +
           "/" + name +
           " --print \"JOHN DOE\" 1950-03-10\n\n"
           "More in the manual: man " +
           name +
           " once installed,\n"
           "or from the top of a build tree: man -l man/" +
           name + ".6\n";
}

}  // namespace

void complain(std::string_view programName, std::string_view message) {
    // A string_view need not end in a null, so each length is passed as the precision, which
    // printf takes as an int.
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
    // The default answer is Run with status 0.
    if (arguments.empty()) return {};
    // Comes before the print test, so "--print --help" shows the help and is not refused for its
    // missing operands.
    if (const std::optional<CommandLineAnswer::Kind> tell = askedToTell(arguments, host)) {
        if (*tell == CommandLineAnswer::Kind::Help) return {*tell, helpText(program, host), {}, 0};
        return {*tell, name + " " + std::string(program.version) + "\n", {}, 0};
    }
    if (asksToPrint(arguments)) return printAnswer(arguments, program);
    // Only the first argument is named, even when several are wrong.
    return refusal(program, unexpected(arguments[0]));
}

int writeToStdout(std::string_view text) {
    // Cleared first, as a successful call need not reset it and an old error would be taken for
    // this one.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush comes first in the test so that it runs even after a short write; buffered text
    // may meet a full disk only here.
    if (std::fflush(stdout) == 0 && written) return 0;
    // A failure that left errno at 0 becomes EIO, since 0 would tell the caller that all was
    // written.
    return errno != 0 ? errno : EIO;
}

int failedWrite(std::string_view programName, std::string_view what, int error) {
    // A reader that stopped reading (head, a pager left early) is no error to
    // report; where SIGPIPE is not ignored it has ended the program already.
    if (error != EPIPE) {
        complain(programName, "cannot write " + std::string(what) + ": " + std::strerror(error));
    }
    // A closed pipe is passed over in silence but still gives the failure status.
    return kWriteFailedStatus;
}

std::optional<int> handleCommandLine(int argc, char** argv, const Program& program,
                                     CommandLineHost host, bool (*stdoutShowsColours)()) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to leave out the program's name. The views point into argv, which lasts as long
    // as the program.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const CommandLineAnswer answer = answerCommandLine(arguments, program, host);
    if (answer.kind == CommandLineAnswer::Kind::Run) return std::nullopt;
    if (answer.kind == CommandLineAnswer::Kind::Print) {
        // The && keeps stdoutShowsColours from being called for always or never.
        const bool toTerminal = answer.print.colour == ColourWhen::Auto && stdoutShowsColours();
        return runPrint(program, answer.print, toTerminal);
    }
    // For help and version this text is empty and nothing appears on stderr; for a refusal the
    // stdout text is the empty one.
    std::fputs(answer.err.c_str(), stderr);
    if (const int error = writeToStdout(answer.out)) {
        return failedWrite(
            program.name,
            answer.kind == CommandLineAnswer::Kind::Help ? "the help" : "the version",
            error);
    }
    return answer.status;
}

}  // namespace command_line
