#include "terminals/web/browser_keys.hpp"

#include <array>
#include <utility>

#include "console/line_editor.hpp"

namespace console {
namespace {

// Keys without a character, by the browser's name: the PC key, plain and
// with Ctrl (-1: none). Shift gives the plain key, as on the PC.
struct NamedKey {
    std::string_view name;
    int plain;
    int withCtrl;
};
constexpr std::array kNamedKeys{
    NamedKey{"ArrowUp", scan::Up, -1},
    NamedKey{"ArrowDown", scan::Down, -1},
    NamedKey{"ArrowLeft", scan::Left, scan::CtrlLeft},
    NamedKey{"ArrowRight", scan::Right, scan::CtrlRight},
    NamedKey{"Home", scan::Home, scan::CtrlHome},
    NamedKey{"End", scan::End, scan::CtrlEnd},
    NamedKey{"PageUp", scan::PageUp, -1},
    NamedKey{"PageDown", scan::PageDown, -1},
    NamedKey{"Insert", scan::Insert, -1},
    NamedKey{"Delete", scan::Delete, -1},
    NamedKey{"F1", scan::F1, -1},
    NamedKey{"F2", scan::F1 + 1, -1},
    NamedKey{"F3", scan::F1 + 2, -1},
    NamedKey{"F4", scan::F1 + 3, -1},
    NamedKey{"F6", scan::F1 + 5, -1},
    NamedKey{"F7", scan::F1 + 6, -1},
    NamedKey{"F8", scan::F1 + 7, -1},
    NamedKey{"F9", scan::F1 + 8, -1},
    NamedKey{"F10", scan::F10, -1},
};

// Keys with a character of their own; Tab is apart (Shift+Tab is a key of
// its own on the PC).
struct CharacterKey {
    std::string_view name;
    char character;
};
constexpr std::array kCharacterKeys{
    CharacterKey{"Enter", ascii::Enter},
    CharacterKey{"Backspace", ascii::Backspace},
    CharacterKey{"Escape", ascii::Escape},
};

// Ctrl with a punctuation key: the PC's control characters.
constexpr std::array kCtrlPunctuation{
    CharacterKey{"[", ascii::Escape},
    CharacterKey{"\\", ascii::CtrlBackslash},
    CharacterKey{"]", ascii::CtrlRightBracket},
};

// Keys that are no key press of their own.
constexpr std::array<std::string_view, 14> kNoKeyPress{"Shift",
                                                       "Control",
                                                       "Alt",
                                                       "AltGraph",
                                                       "Meta",
                                                       "CapsLock",
                                                       "NumLock",
                                                       "ScrollLock",
                                                       "Dead",
                                                       "Process",
                                                       "Unidentified",
                                                       "Compose",
                                                       "Fn",
                                                       "OS"};

// Reload, full screen, the developer tools and the context menu (with its
// Paste): F5 is in the programs' table, but their function-key texts are
// empty, so it does nothing there.
constexpr std::array<std::string_view, 4> kBrowsersKeys{"F5", "F11", "F12", "ContextMenu"};

template <typename Table>
bool listed(const Table& table, std::string_view name) {
    for (std::string_view entry : table) {
        if (entry == name) return true;
    }
    return false;
}

template <typename Table>
auto findByName(const Table& table, std::string_view name) -> const typename Table::value_type* {
    for (const auto& entry : table) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

BrowserKey program(Key key) { return {BrowserKey::Owner::Program, std::move(key)}; }
BrowserKey browser() { return {BrowserKey::Owner::Browser, {}}; }

// A key the programs have no use for: they beep at it.
BrowserKey unknownToProgram() { return program(scanKey(scan::Unknown)); }

// With Ctrl, the browser has a shortcut for nearly every key; the program
// gets only the keys its editing table acts on.
BrowserKey programIfItActs(std::optional<Key> key) {
    if (key && lineEditorActsOn(*key)) return program(*key);
    return browser();
}

// The one character a key name stands for, or 0 when it is a name.
char32_t singleCharacter(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    std::size_t length = 1;
    if (lead >= 0xf0) {
        length = 4;
    } else if (lead >= 0xe0) {
        length = 3;
    } else if (lead >= 0xc0) {
        length = 2;
    }
    if (utf8.size() != length) return 0;
    if (length == 1) return lead;
    char32_t value = lead & (0x3f >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        value = value << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3f);
    }
    return value;
}

// The control character of Ctrl and a letter: by the key's place (code
// "KeyA".."KeyZ"), whatever the layout makes of it, else by the letter.
std::optional<Key> ctrlLetter(const BrowserKeyEvent& event) {
    if (event.code.size() == 4 && event.code.starts_with("Key") && event.code[3] >= 'A' &&
        event.code[3] <= 'Z') {
        return ctrlKey(event.code[3]);
    }
    const char32_t c = singleCharacter(event.key);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return ctrlKey(static_cast<char>(c));
    return std::nullopt;
}

std::optional<Key> ctrlCharacterKey(const BrowserKeyEvent& event) {
    if (event.key == "@" || event.key == "2") return scanKey(scan::Nul);  // the PC's Ctrl+2
    if (const CharacterKey* punctuation = findByName(kCtrlPunctuation, event.key)) {
        return charKey(punctuation->character);
    }
    return ctrlLetter(event);
}

}  // namespace

BrowserKey browserKey(const BrowserKeyEvent& event) {
    if (listed(kNoKeyPress, event.key)) return {};
    const BrowserModifiers& with = event.modifiers;
    if (listed(kBrowsersKeys, event.key) || with.meta) return browser();
    // AltGr arrives as Ctrl+Alt on some systems and gives a character.
    const bool ctrl = with.ctrl && !with.alt;
    const bool alt = with.alt && !with.ctrl;
    if (alt) return browser();  // no key of the table has Alt

    if (event.key == "Tab") {
        if (ctrl) return browser();
        return program(with.shift ? scanKey(scan::ShiftTab) : charKey(ascii::Tab));
    }
    if (const CharacterKey* named = findByName(kCharacterKeys, event.key)) {
        if (ctrl) return browser();
        return program(charKey(named->character));
    }
    if (const NamedKey* named = findByName(kNamedKeys, event.key)) {
        if (!ctrl) return program(scanKey(named->plain));
        return programIfItActs(named->withCtrl < 0 ? std::nullopt
                                                   : std::optional<Key>{scanKey(named->withCtrl)});
    }
    if (ctrl) {
        // Ctrl+Shift and a character are the browser's: copy, the developer
        // tools, a reload past the cache.
        if (with.shift) return browser();
        return programIfItActs(ctrlCharacterKey(event));
    }
    const char32_t c = singleCharacter(event.key);
    if (c >= 32 && c <= 126) return program(charKey(static_cast<char>(c)));
    return unknownToProgram();
}

std::optional<Key> insertedTextKey(char32_t character, char32_t previous) {
    if (character == '\n' && previous == '\r') return std::nullopt;
    if (character == '\r' || character == '\n') return charKey(ascii::Enter);
    if (character == '\t') return charKey(ascii::Tab);
    if (character >= 32 && character <= 126) return charKey(static_cast<char>(character));
    return scanKey(scan::Unknown);
}

}  // namespace console
