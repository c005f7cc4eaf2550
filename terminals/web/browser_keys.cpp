#include "terminals/web/browser_keys.hpp"

#include <array>
#include <utility>

#include "console/line_editor.hpp"
#include "console/pc_keys.hpp"

namespace terminals::web {

using namespace console;
namespace {

// The PC's base keys by the browser's name; F5, F11 and F12 are the
// browser's own (below).
struct NamedKey {
    std::string_view name;
    PcKey key;
};
constexpr std::array kNamedKeys{
    NamedKey{"ArrowUp", PcKey::Up},     NamedKey{"ArrowDown", PcKey::Down},
    NamedKey{"ArrowLeft", PcKey::Left}, NamedKey{"ArrowRight", PcKey::Right},
    NamedKey{"Home", PcKey::Home},      NamedKey{"End", PcKey::End},
    NamedKey{"PageUp", PcKey::PageUp},  NamedKey{"PageDown", PcKey::PageDown},
    NamedKey{"Insert", PcKey::Insert},  NamedKey{"Delete", PcKey::Delete},
    NamedKey{"F1", PcKey::F1},          NamedKey{"F2", PcKey::F2},
    NamedKey{"F3", PcKey::F3},          NamedKey{"F4", PcKey::F4},
    NamedKey{"F6", PcKey::F6},          NamedKey{"F7", PcKey::F7},
    NamedKey{"F8", PcKey::F8},          NamedKey{"F9", PcKey::F9},
    NamedKey{"F10", PcKey::F10},        NamedKey{"Tab", PcKey::Tab},
    NamedKey{"Enter", PcKey::Enter},    NamedKey{"Backspace", PcKey::Backspace},
    NamedKey{"Escape", PcKey::Escape},
};
// The function keys the browser keeps, which are the program's with the
// page's own Ctrl.
constexpr std::array kBrowsersFunctionKeys{
    NamedKey{"F5", PcKey::F5}, NamedKey{"F11", PcKey::F11}, NamedKey{"F12", PcKey::F12}};

struct CharacterKey {
    std::string_view name;
    char character;  // 0: the PC's Ctrl+2, which is no character but scan::Nul
};

// Ctrl with a punctuation key or 2: the PC's control characters.
constexpr std::array kCtrlPunctuation{
    CharacterKey{"@", 0},
    CharacterKey{"2", 0},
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

// With Ctrl (or Alt), the browser has a shortcut for nearly every key; the
// program gets only the keys its editing table acts on.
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
    if (const CharacterKey* punctuation = findByName(kCtrlPunctuation, event.key)) {
        return punctuation->character ? charKey(punctuation->character) : scanKey(scan::Nul);
    }
    return ctrlLetter(event);
}

// The key events with modifiers that the list below tries: each named key,
// each letter by its place, each character of ASCII by its name, and the
// keys never the program's alone.
constexpr char kFirstAscii = ' ';
constexpr std::size_t kAsciiCount = '~' - ' ' + 1;
constexpr auto kAscii = [] {
    std::array<char, kAsciiCount> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char>(kFirstAscii + i);
    return all;
}();
constexpr auto kLetterCodes = [] {
    std::array<std::array<char, 4>, 26> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = {'K', 'e', 'y', static_cast<char>('A' + i)};
    return all;
}();

struct Candidate {
    std::string_view key;
    std::string_view code;
    std::string_view listedAs;  // the name the page looks it up by
};

std::optional<Candidate> candidate(std::size_t index) {
    if (index < kNamedKeys.size())
        return Candidate{kNamedKeys[index].name, {}, kNamedKeys[index].name};
    index -= kNamedKeys.size();
    if (index < kLetterCodes.size()) {
        const std::string_view code(kLetterCodes[index].data(), 4);
        // The letter itself: 'a' + index, among the ASCII characters.
        return Candidate{std::string_view(&kAscii['a' - kFirstAscii + index], 1), code, code};
    }
    index -= kLetterCodes.size();
    if (index < kAscii.size()) {
        const std::string_view character(&kAscii[index], 1);
        return Candidate{character, {}, character};
    }
    index -= kAscii.size();
    const std::string_view never = keyNeverTheProgramsAlone(index);
    if (never.empty()) return std::nullopt;
    return Candidate{never, {}, never};
}

bool programs(const Candidate& tried, const BrowserModifiers& with) {
    return browserKey({tried.key, tried.code, with}).owner == BrowserKey::Owner::Program;
}

// Whether every key is owned with these modifiers as it is without them
// (Ctrl+Alt, which is AltGr).
bool asWithout(const BrowserModifiers& with) {
    const BrowserModifiers alone{false, false, with.shift, false};
    for (std::size_t i = 0; const std::optional<Candidate> tried = candidate(i); ++i) {
        if (programs(*tried, with) != programs(*tried, alone)) return false;
    }
    return true;
}

// "ctrl+shift K": the modifiers held, joined by "+", a blank and the name.
std::string entryFor(const BrowserModifiers& with, std::string_view name) {
    const std::pair<bool, std::string_view> named[] = {
        {with.ctrl, "ctrl"}, {with.alt, "alt"}, {with.shift, "shift"}, {with.meta, "meta"}};
    std::string entry;
    for (const auto& [held, text] : named) {
        if (!held) continue;
        if (!entry.empty()) entry += '+';
        entry += text;
    }
    entry += ' ';
    entry += name;
    return entry;
}

}  // namespace

std::string_view keyNeverTheProgramsAlone(std::size_t index) {
    if (index < kNoKeyPress.size()) return kNoKeyPress[index];
    index -= kNoKeyPress.size();
    return index < kBrowsersKeys.size() ? kBrowsersKeys[index] : std::string_view{};
}

std::vector<std::string> keysTheProgramsTakeWithModifiers() {
    std::vector<std::string> entries;
    for (int held = 0; held < 16; ++held) {
        const BrowserModifiers with{
            (held & 1) != 0, (held & 2) != 0, (held & 4) != 0, (held & 8) != 0};
        if (!with.ctrl && !with.alt && !with.meta) continue;
        if (asWithout(with)) {
            entries.push_back(entryFor(with, "*"));
            continue;
        }
        for (std::size_t i = 0; const std::optional<Candidate> tried = candidate(i); ++i) {
            if (programs(*tried, with)) entries.push_back(entryFor(with, tried->listedAs));
        }
    }
    return entries;
}

BrowserKey browserKey(const BrowserKeyEvent& event) {
    if (listed(kNoKeyPress, event.key)) return {};
    const BrowserModifiers& with = event.modifiers;
    if (listed(kBrowsersKeys, event.key) || with.meta) return browser();
    // AltGr arrives as Ctrl+Alt on some systems and gives a character.
    const bool ctrl = with.ctrl && !with.alt;
    const bool alt = with.alt && !with.ctrl;

    if (const NamedKey* named = findByName(kNamedKeys, event.key)) {
        const Key key = pcKey(named->key, {with.shift, ctrl, alt});
        // With Ctrl or Alt, the browser has a use for nearly every key.
        if (ctrl || alt) return programIfItActs(key);
        return program(key);
    }
    if (alt) return browser();  // Alt and a character is no key of the table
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

BrowserKey browserKeyWithOnScreenCtrl(const BrowserKeyEvent& event) {
    if (listed(kNoKeyPress, event.key)) return {};
    const BrowserModifiers& with = event.modifiers;
    if (with.meta) return browser();
    const NamedKey* named = findByName(kNamedKeys, event.key);
    if (!named) named = findByName(kBrowsersFunctionKeys, event.key);
    if (named) return program(pcKey(named->key, {with.shift, true, with.alt}));
    if (!with.alt) {
        if (std::optional<Key> key = ctrlCharacterKey(event)) return program(*key);
    }
    return unknownToProgram();
}

std::optional<Key> insertedTextKey(char32_t character, char32_t previous) {
    if (character == '\n' && previous == '\r') return std::nullopt;
    if (character == '\r' || character == '\n') return charKey(ascii::Enter);
    if (character == '\t') return charKey(ascii::Tab);
    if (character >= 32 && character <= 126) return charKey(static_cast<char>(character));
    return scanKey(scan::Unknown);
}

}  // namespace terminals::web
