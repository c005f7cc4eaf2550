#include "terminals/curses/terminal_features.hpp"

#include <array>
#include <cctype>
#include <cstdlib>

#include "terminals/shared/page_state.hpp"

namespace terminals::curses {

namespace {

struct KnownTerminal {
    std::string_view name;
    TerminalFeatures features;
};

constexpr TerminalFeatures kStyles{.cursorStyles = true};

// The emulators known to take DECSCUSR, by the TERM names they set or
// their users set for them. GNOME Terminal, xfce4-terminal, konsole,
// kitty's xterm-kitty and Windows Terminal mostly announce themselves as
// xterm. mlterm takes DECSCUSR but draws the underline and the bar in its
// default foreground, black on the page's black: its cnorm and cvvis (a
// block both) at least show.
constexpr std::array kKnownTerminals{
    KnownTerminal{"xterm", kStyles},  // xterm itself: isXtermItself
    KnownTerminal{"kitty", kStyles},
    // 9.21 and later; the cursor is drawn in the default foreground
    // (black on its default white) unless cursorColor is set.
    KnownTerminal{
        "rxvt-unicode",
        {.cursorStyles = true, .zeroIsBlinkingBlock = true, .cursorInDefaultForeground = true}},
    KnownTerminal{"st", kStyles},
    KnownTerminal{"stterm", kStyles},
    KnownTerminal{"vte", kStyles},
    KnownTerminal{"gnome", kStyles},
    KnownTerminal{"foot", kStyles},
    KnownTerminal{"alacritty", kStyles},
    KnownTerminal{"wezterm", kStyles},
    KnownTerminal{"konsole", kStyles},
    KnownTerminal{"ms-terminal", kStyles},
    KnownTerminal{"tmux", kStyles},  // passed on to the terminal tmux runs in
};

bool namesTerminal(std::string_view terminalName, std::string_view entry) {
    if (terminalName.substr(0, entry.size()) != entry) return false;
    return terminalName.size() == entry.size() || terminalName[entry.size()] == '-';
}

// Each style a number: 0 is the terminal's configured shape.
std::string cursorStyle(int number) { return "\033[" + std::to_string(number) + " q"; }
constexpr int kConfiguredStyle = 0;
constexpr int kSteadyBlockStyle = 2;

// OSC 12 with a palette number, ended by ST: a BEL as its end would count
// as a bell to whoever listens for one.
std::string cursorColour(int paletteNumber) {
    return "\033]12;" + std::to_string(paletteNumber) + "\033\\";
}
constexpr int kBlack = 0;
constexpr int kTypedAnswerWhite = 15;  // the colour the dialogs show answers in

}  // namespace

TerminalFeatures knownFeatures(std::string_view terminalName) {
    for (const KnownTerminal& known : kKnownTerminals) {
        if (namesTerminal(terminalName, known.name)) return known.features;
    }
    return {};
}

std::optional<int> defaultForegroundOf(const char* colorFgBg) {
    if (colorFgBg == nullptr) return std::nullopt;
    const std::string_view value = colorFgBg;
    const std::string_view foreground = value.substr(0, value.find(';'));
    if (foreground.empty() || foreground.size() > 2) return std::nullopt;
    int number = 0;
    for (const char digit : foreground) {
        if (std::isdigit(static_cast<unsigned char>(digit)) == 0) return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number > 15) return std::nullopt;
    return number;
}

bool isXtermItself(const char* xtermVersion, const char* vteVersion, const char* konsoleVersion) {
    return xtermVersion != nullptr && vteVersion == nullptr && konsoleVersion == nullptr;
}

bool isCursorStyleSequence(std::string_view bytes) {
    constexpr std::string_view kStart = "\033[";
    constexpr std::string_view kEnd = " q";
    if (bytes.size() < kStart.size() + kEnd.size() || bytes.substr(0, kStart.size()) != kStart ||
        bytes.substr(bytes.size() - kEnd.size()) != kEnd)
        return false;
    const std::string_view number =
        bytes.substr(kStart.size(), bytes.size() - kStart.size() - kEnd.size());
    for (const char digit : number) {
        if (std::isdigit(static_cast<unsigned char>(digit)) == 0) return false;
    }
    return true;
}

CursorBytes cursorBytes(const TerminalIdentity& terminal, const EntryCursorStyles& entry) {
    using console::CursorShape;
    using shared::cursorStyleNumber;
    TerminalFeatures features = knownFeatures(terminal.name);
    if (terminal.xterm) features.zeroIsBlinkingBlock = true;
    const int givenBack = features.zeroIsBlinkingBlock ? kSteadyBlockStyle : kConfiguredStyle;
    CursorBytes bytes;
    const bool entryHasStyles =
        !entry.underline.empty() && !entry.halfBlock.empty() && !entry.reset.empty();
    if (entryHasStyles) {
        bytes.underline = entry.underline;
        bytes.halfBlock = entry.halfBlock;
        // Se is mostly a fixed style (xterm's and st's a steady block),
        // not the one the user chose.
        bytes.styleReset =
            isCursorStyleSequence(entry.reset) ? cursorStyle(givenBack) : entry.reset;
    } else if (features.cursorStyles) {
        bytes.underline = cursorStyle(cursorStyleNumber(CursorShape::Underline));
        bytes.halfBlock = cursorStyle(cursorStyleNumber(CursorShape::HalfBlock));
        bytes.styleReset = cursorStyle(givenBack);
    }
    // The default foreground names the colour the cursor is drawn in and
    // given back in; only a black one hides it on the page.
    if (features.cursorInDefaultForeground && terminal.defaultForeground == kBlack) {
        bytes.colour = cursorColour(kTypedAnswerWhite);
        bytes.colourReset = cursorColour(kBlack);
    }
    return bytes;
}

}  // namespace terminals::curses
