// The browser's keyboard events and inserted text as the programs' keys, and
// which keys stay the browser's.

#include "terminals/web/browser_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_editor.hpp"
#include "tests/support/physical_keys.hpp"

namespace terminals::web {

using namespace console;
namespace {

// The four flags are Ctrl, Alt, Shift and Meta, in that order.
constexpr BrowserModifiers kPlain{};
constexpr BrowserModifiers kShift{false, false, true, false};
constexpr BrowserModifiers kCtrl{true, false, false, false};
constexpr BrowserModifiers kCtrlShift{true, false, true, false};
constexpr BrowserModifiers kAlt{false, true, false, false};
// AltGr arrives as Ctrl and Alt held together, so the mapping cannot take Ctrl alone as proof of a
// shortcut: "@" typed with AltGr+Q must come out as a character.
constexpr BrowserModifiers kAltGr{true, true, false, false};
constexpr BrowserModifiers kMeta{false, false, false, true};

struct ProgramCase {
    const char* what;
    // Holds the key's value first (what it types, or its name), then its code (its place on the
    // keyboard), then the modifiers held.
    BrowserKeyEvent event;
    Key key;
};

TEST(BrowserKey, TheProgramGetsCharactersTheNamedKeysAndTheEditingTable) {
    // The Ctrl rows show when the code decides. On a Cyrillic layout the key's value is not an
    // ASCII letter, yet the code "KeyC" still gives Ctrl+C, and with Caps Lock the capital "C"
    // gives the same key as "c". Without Ctrl the value decides: "\xc3\xa9" on Digit2 is the
    // unknown key and not '2'.
    const ProgramCase cases[] = {
        {"a", {"a", "KeyA", kPlain}, charKey('a')},
        {"Shift+A", {"A", "KeyA", kShift}, charKey('A')},
        {"space", {" ", "Space", kPlain}, charKey(' ')},
        {"tilde", {"~", "Backquote", kShift}, charKey('~')},
        {"a digit", {"7", "Digit7", kPlain}, charKey('7')},
        {"AltGr+Q on a German layout", {"@", "KeyQ", kAltGr}, charKey('@')},
        {"a character outside ASCII beeps", {"\xc3\xa9", "Digit2", kPlain}, scanKey(scan::Unknown)},
        {"a key without a meaning beeps",
         {"PrintScreen", "PrintScreen", kPlain},
         scanKey(scan::Unknown)},
        {"Enter", {"Enter", "Enter", kPlain}, charKey(ascii::Enter)},
        {"Backspace", {"Backspace", "Backspace", kPlain}, charKey(ascii::Backspace)},
        {"Esc", {"Escape", "Escape", kPlain}, charKey(ascii::Escape)},
        {"Tab", {"Tab", "Tab", kPlain}, charKey(ascii::Tab)},
        {"Shift+Tab, the PC's back-tab", {"Tab", "Tab", kShift}, scanKey(scan::ShiftTab)},
        {"Left", {"ArrowLeft", "ArrowLeft", kPlain}, scanKey(scan::Left)},
        {"Shift+Left is Left", {"ArrowLeft", "ArrowLeft", kShift}, scanKey(scan::Left)},
        {"Right", {"ArrowRight", "ArrowRight", kPlain}, scanKey(scan::Right)},
        {"Up", {"ArrowUp", "ArrowUp", kPlain}, scanKey(scan::Up)},
        {"Down", {"ArrowDown", "ArrowDown", kPlain}, scanKey(scan::Down)},
        {"Home", {"Home", "Home", kPlain}, scanKey(scan::Home)},
        {"End", {"End", "End", kPlain}, scanKey(scan::End)},
        {"PageUp", {"PageUp", "PageUp", kPlain}, scanKey(scan::PageUp)},
        {"PageDown", {"PageDown", "PageDown", kPlain}, scanKey(scan::PageDown)},
        {"Ins", {"Insert", "Insert", kPlain}, scanKey(scan::Insert)},
        {"Del", {"Delete", "Delete", kPlain}, scanKey(scan::Delete)},
        {"F1", {"F1", "F1", kPlain}, scanKey(scan::F1)},
        {"F4", {"F4", "F4", kPlain}, scanKey(scan::F1 + 3)},
        {"F6", {"F6", "F6", kPlain}, scanKey(scan::F1 + 5)},
        {"F10", {"F10", "F10", kPlain}, scanKey(scan::F10)},
        {"Ctrl+Left", {"ArrowLeft", "ArrowLeft", kCtrl}, scanKey(scan::CtrlLeft)},
        {"Ctrl+Shift+Left", {"ArrowLeft", "ArrowLeft", kCtrlShift}, scanKey(scan::CtrlLeft)},
        {"Ctrl+Right", {"ArrowRight", "ArrowRight", kCtrl}, scanKey(scan::CtrlRight)},
        {"Ctrl+End", {"End", "End", kCtrl}, scanKey(scan::CtrlEnd)},
        {"Ctrl+C", {"c", "KeyC", kCtrl}, ctrlKey('c')},
        {"Ctrl+C with Caps Lock", {"C", "KeyC", kCtrl}, ctrlKey('c')},
        {"Ctrl+C on a Cyrillic layout", {"\xd1\x81", "KeyC", kCtrl}, ctrlKey('c')},
        {"Ctrl+R", {"r", "KeyR", kCtrl}, ctrlKey('r')},
        {"Ctrl+F", {"f", "KeyF", kCtrl}, ctrlKey('f')},
        {"Ctrl+K", {"k", "KeyK", kCtrl}, ctrlKey('k')},
        {"Ctrl+B", {"b", "KeyB", kCtrl}, ctrlKey('b')},
        {"Ctrl+E", {"e", "KeyE", kCtrl}, ctrlKey('e')},
        {"Ctrl+U", {"u", "KeyU", kCtrl}, ctrlKey('u')},
        {"Ctrl+N (End, if the browser lets it through)", {"n", "KeyN", kCtrl}, ctrlKey('n')},
        {"Ctrl+H, Backspace", {"h", "KeyH", kCtrl}, ctrlKey('h')},
        {"Ctrl+M, Enter", {"m", "KeyM", kCtrl}, ctrlKey('m')},
        {"Ctrl+[, Esc", {"[", "BracketLeft", kCtrl}, charKey(ascii::Escape)},
        {"Ctrl+\\", {"\\", "Backslash", kCtrl}, charKey(ascii::CtrlBackslash)},
        {"Ctrl+]", {"]", "BracketRight", kCtrl}, charKey(ascii::CtrlRightBracket)},
        {"Ctrl+Backspace is Backspace, as in the terminal",
         {"Backspace", "Backspace", kCtrl},
         charKey(ascii::Backspace)},
        {"Shift+F1, a key of its own", {"F1", "F1", kShift}, scanKey(84)},
    };
    for (const ProgramCase& c : cases) {
        const BrowserKey got = browserKey(c.event);
        // The owner is checked as well as the key, because the page has to know that the press is
        // not the browser's before the key means anything.
        EXPECT_EQ(got.owner, BrowserKey::Owner::Program) << c.what;
        EXPECT_EQ(got.key, c.key) << c.what;
    }
}

struct OwnerCase {
    const char* what;
    BrowserKeyEvent event;
};

TEST(BrowserKey, ModifiedKeysTheTableDoesNotUseAndF5F11F12AreTheBrowsers) {
    // Several rows sit right next to keys the program does take, to show how narrow the choice is:
    // Ctrl+R is the program's but Ctrl+Shift+R is not, and Ctrl+Left is the program's but Ctrl+Up
    // and Alt+Left are not.
    const OwnerCase cases[] = {
        {"F5, reload", {"F5", "F5", kPlain}},
        {"Ctrl+F5", {"F5", "F5", kCtrl}},
        {"F11, full screen", {"F11", "F11", kPlain}},
        {"F12, developer tools", {"F12", "F12", kPlain}},
        {"the context menu key", {"ContextMenu", "ContextMenu", kPlain}},
        {"Ctrl+Shift+R, reload past the cache", {"R", "KeyR", kCtrlShift}},
        {"Ctrl+Shift+I, developer tools", {"I", "KeyI", kCtrlShift}},
        {"Ctrl+Shift+C, copy", {"C", "KeyC", kCtrlShift}},
        {"Ctrl+L, the address bar", {"l", "KeyL", kCtrl}},
        {"Ctrl+P, print", {"p", "KeyP", kCtrl}},
        {"Ctrl+S, save", {"s", "KeyS", kCtrl}},
        {"Ctrl+D, bookmark", {"d", "KeyD", kCtrl}},
        {"Ctrl+A, select all", {"a", "KeyA", kCtrl}},
        {"Ctrl+V, paste", {"v", "KeyV", kCtrl}},
        {"Ctrl+Z", {"z", "KeyZ", kCtrl}},
        {"Ctrl+J, downloads: the editor ignores it", {"j", "KeyJ", kCtrl}},
        {"Ctrl+T: the editor ignores it", {"t", "KeyT", kCtrl}},
        {"Ctrl+=, zoom in", {"=", "Equal", kCtrl}},
        {"Ctrl+-, zoom out", {"-", "Minus", kCtrl}},
        {"Ctrl+0, zoom reset", {"0", "Digit0", kCtrl}},
        {"Ctrl+2, character 0, which the editor refuses", {"2", "Digit2", kCtrl}},
        {"Ctrl+Up", {"ArrowUp", "ArrowUp", kCtrl}},
        {"Ctrl+Home", {"Home", "Home", kCtrl}},
        {"Ctrl+PageDown, the next tab", {"PageDown", "PageDown", kCtrl}},
        {"Ctrl+Tab", {"Tab", "Tab", kCtrl}},
        {"Ctrl+Enter", {"Enter", "Enter", kCtrl}},
        {"Alt+X", {"x", "KeyX", kAlt}},
        {"Alt+Left, back", {"ArrowLeft", "ArrowLeft", kAlt}},
        {"Alt+F4", {"F4", "F4", kAlt}},
        {"Cmd+C", {"c", "KeyC", kMeta}},
        {"Cmd+V", {"v", "KeyV", kMeta}},
        {"Cmd+Left", {"ArrowLeft", "ArrowLeft", kMeta}},
    };
    for (const OwnerCase& c : cases) {
        // Only the owner is compared. What the key field holds for a press left to the browser is
        // not laid down here.
        EXPECT_EQ(browserKey(c.event).owner, BrowserKey::Owner::Browser) << c.what;
    }
}

// The page's own Ctrl (a phone's on-screen key) comes with no browser
// shortcut: every key is the program's with it, those the editor has no use
// for too, so that they beep as on a PC. The soft keyboard's letters come as
// text, with neither key code nor Shift.
TEST(BrowserKeyWithOnScreenCtrl, EveryKeyIsTheProgramsWithCtrl) {
    // Ctrl is not among the modifiers of these events; calling this function is what adds it. With
    // the code empty, the letter has to come from the key's value, and a capital is folded, so "Q"
    // gives the same key as "q". A press that has no Ctrl meaning, such as Ctrl+5, becomes the
    // unknown key and is not handed to the browser.
    const ProgramCase cases[] = {
        {"Ctrl+A, select all on a desktop", {"a", "", kPlain}, ctrlKey('a')},
        {"Ctrl+Q", {"q", "", kPlain}, ctrlKey('q')},
        {"Ctrl+Q, the soft keyboard's capital", {"Q", "", kPlain}, ctrlKey('q')},
        {"Ctrl+L, the address bar on a desktop", {"l", "", kPlain}, ctrlKey('l')},
        {"Ctrl+C", {"c", "", kPlain}, ctrlKey('c')},
        {"Ctrl+K, a key of the editor's", {"k", "", kPlain}, ctrlKey('k')},
        {"Ctrl+\\", {"\\", "", kPlain}, charKey(ascii::CtrlBackslash)},
        {"Ctrl+Shift+A on an attached keyboard", {"A", "KeyA", kShift}, ctrlKey('a')},
        {"Ctrl+J", {"j", "", kPlain}, ctrlKey('j')},
        {"Ctrl+5, no character on a PC", {"5", "", kPlain}, scanKey(scan::Unknown)},
        {"Ctrl and a character outside ASCII", {"\xc3\xa9", "", kPlain}, scanKey(scan::Unknown)},
        {"the on-screen Ctrl+Left", {"ArrowLeft", "ArrowLeft", kPlain}, scanKey(scan::CtrlLeft)},
        {"the on-screen Ctrl+Home", {"Home", "Home", kPlain}, scanKey(scan::CtrlHome)},
        {"the on-screen Ctrl+Up", {"ArrowUp", "ArrowUp", kPlain}, scanKey(141)},
        {"the on-screen Ctrl+Tab", {"Tab", "Tab", kPlain}, scanKey(148)},
        {"the on-screen Ctrl+F5, the browser's F5 alone", {"F5", "F5", kPlain}, scanKey(98)},
        {"the on-screen Ctrl+Enter, a line feed",
         {"Enter", "Enter", kPlain},
         charKey(ascii::LineFeed)},
    };
    for (const ProgramCase& c : cases) {
        const BrowserKey got = browserKeyWithOnScreenCtrl(c.event);
        EXPECT_EQ(got.owner, BrowserKey::Owner::Program) << c.what;
        EXPECT_EQ(got.key, c.key) << c.what;
    }
    // Two limits remain even with the on-screen Ctrl: a press with Meta held still belongs to the
    // browser, and a modifier pressed by itself is still no key press, so the on-screen Ctrl is
    // not spent on it as a key.
    EXPECT_EQ(browserKeyWithOnScreenCtrl({"c", "KeyC", kMeta}).owner, BrowserKey::Owner::Browser);
    EXPECT_EQ(browserKeyWithOnScreenCtrl({"Shift", "ShiftLeft", kShift}).owner,
              BrowserKey::Owner::Nobody);
}

TEST(BrowserKey, ModifiersAloneDeadKeysAndInputMethodsAreNoKeyPress) {
    // A modifier's own press reports that modifier as already held: pressing Control arrives with
    // Ctrl set. The mapping must recognise the key's name before it looks for a Ctrl combination,
    // or the press would be taken for a shortcut.
    const OwnerCase cases[] = {
        {"Shift", {"Shift", "ShiftLeft", kShift}},
        {"Control", {"Control", "ControlLeft", kCtrl}},
        {"Alt", {"Alt", "AltLeft", kAlt}},
        {"AltGr", {"AltGraph", "AltRight", kAltGr}},
        {"Meta", {"Meta", "MetaLeft", kMeta}},
        {"Caps Lock", {"CapsLock", "CapsLock", kPlain}},
        {"a dead accent", {"Dead", "BracketLeft", kPlain}},
        {"an input method's key", {"Process", "KeyA", kPlain}},
        {"a soft keyboard's key (229)", {"Unidentified", "", kPlain}},
    };
    for (const OwnerCase& c : cases) {
        const BrowserKey got = browserKey(c.event);
        EXPECT_EQ(got.owner, BrowserKey::Owner::Nobody) << c.what;
        // Nobody comes with an empty key, unlike the unknown key, which is a real key that the
        // program receives and answers with a beep.
        EXPECT_TRUE(got.key.empty()) << c.what;
    }
}

// The keys the page leaves to the browser until a module has started are
// exactly those that are not the program's without Ctrl, Alt or Meta.
TEST(KeysNeverTheProgramsAlone, AreTheKeysThatAreNotTheProgramsWithoutCtrlAltOrMeta) {
    std::vector<std::string_view> listed;
    // The list has no separate length: an empty entry marks its end, so the index is raised until
    // one comes back.
    for (std::size_t i = 0; !keyNeverTheProgramsAlone(i).empty(); ++i) {
        listed.push_back(keyNeverTheProgramsAlone(i));
    }
    // Holds keys from both sides, so that the comparison can fail in either direction: a key of
    // the program's that was listed by mistake, and a key of the browser's that was left out.
    const std::string_view names[] = {
        "a",           "Z",         "7",        " ",
        "Enter",       "Backspace", "Tab",      "Escape",
        "ArrowLeft",   "Home",      "PageDown", "Insert",
        "Delete",      "F1",        "F4",       "F6",
        "F10",         "F5",        "F11",      "F12",
        "ContextMenu", "Shift",     "Control",  "Alt",
        "AltGraph",    "Meta",      "CapsLock", "NumLock",
        "ScrollLock",  "Dead",      "Process",  "Unidentified",
        "Compose",     "Fn",        "OS",       "AudioVolumeUp",
    };
    for (std::string_view name : names) {
        const bool isListed = std::find(listed.begin(), listed.end(), name) != listed.end();
        for (BrowserModifiers with : {kPlain, kShift}) {
            const bool programs = browserKey({name, "", with}).owner == BrowserKey::Owner::Program;
            // For two bools, "not equal" means that exactly one is true. "F5" is listed and not
            // the program's, "a" is the program's and not listed; a name that is both, or neither,
            // fails.
            EXPECT_NE(isListed, programs) << name << (with.shift ? " with Shift" : "");
        }
    }
    // Checks the other way round: a name added to the list has to be added to names too, otherwise
    // it would never be compared with browserKey.
    for (std::string_view name : listed) {
        EXPECT_NE(std::find(std::begin(names), std::end(names), name), std::end(names))
            << name << " is listed but not among the names tried here";
    }
}

// An entry is the held modifiers, a space, and then a code, a key or "*". The list is fetched on
// the first call and kept in the static, since the test asks for it several times for each event.
bool listedWithModifiers(std::string_view entry) {
    static const std::vector<std::string> listed = keysTheProgramsTakeWithModifiers();
    return std::find(listed.begin(), listed.end(), entry) != listed.end();
}

// Reads the same list as the test above, up to its empty end mark. A key that is not found counts
// as taken, so an unfamiliar name is the program's here.
bool takenAlone(std::string_view key) {
    for (std::size_t i = 0; !keyNeverTheProgramsAlone(i).empty(); ++i) {
        if (keyNeverTheProgramsAlone(i) == key) return false;
    }
    return true;
}

// The page's reading of the lists, until a module has started: an event
// with Ctrl, Alt or Meta is kept for the program when its modifiers with its
// code or its key are listed, or with "*" and the key is one the program
// takes alone.
bool keptBeforeTheModule(const BrowserKeyEvent& event) {
    // The names are joined in the fixed order ctrl, alt, shift, meta, because the result is looked
    // up as exact text. Ctrl+Shift+Left gives "ctrl+shift", and "shift+ctrl" would match nothing.
    // An event with no modifier leaves this empty, a case the function is not meant for.
    std::string held;
    const std::pair<bool, const char*> named[] = {{event.modifiers.ctrl, "ctrl"},
                                                  {event.modifiers.alt, "alt"},
                                                  {event.modifiers.shift, "shift"},
                                                  {event.modifiers.meta, "meta"}};
    for (const auto& [down, name] : named) {
        if (down) held += (held.empty() ? "" : "+") + std::string(name);
    }
    // A "*" entry settles the matter both ways, so the code and key are not looked up after it.
    // With "ctrl+alt *" listed, "@" is kept, while F5 is left to the browser because it is not
    // taken alone.
    if (listedWithModifiers(held + " *")) return takenAlone(event.key);
    // Either match is enough. The code finds a key by its place whatever the layout types there;
    // the key's value serves a soft keyboard, which sends an empty code. An empty name is skipped
    // so that the lookup is never made with modifiers alone.
    for (std::string_view name : {event.code, event.key}) {
        if (!name.empty() && listedWithModifiers(held + " " + std::string(name))) return true;
    }
    return false;
}

// Before the module has started the page keeps the same keys with
// modifiers as the module takes after, on a US layout and where the key's
// place and its letter differ or a soft keyboard gives no place.
TEST(KeysTheProgramsWithModifiers, AreTheKeysWithModifiersThatAreThePrograms) {
    constexpr BrowserModifiers kAltShift{false, true, true, false};
    constexpr BrowserModifiers kCtrlMeta{true, false, false, true};
    // The rows carry no expected owner, because the test is about agreement: whatever browserKey
    // answers, the lists have to answer too. {"a", "KeyQ"} and {"q", "KeyA"} are keys whose place
    // and letter differ, and the rows with an empty code are a soft keyboard's. Each row holds
    // Ctrl, Alt or Meta, as keptBeforeTheModule needs.
    const BrowserKeyEvent events[] = {
        {"k", "KeyK", kCtrl},
        {"K", "KeyK", kCtrlShift},
        {"c", "KeyC", kCtrl},
        {"q", "KeyQ", kCtrl},
        {"t", "KeyT", kCtrl},
        {"j", "KeyJ", kCtrl},
        {"w", "KeyW", kCtrl},
        {"b", "", kCtrl},
        {"B", "", kCtrl},
        {"z", "", kCtrl},
        {"a", "KeyQ", kCtrl},
        {"q", "KeyA", kCtrl},
        {"[", "BracketLeft", kCtrl},
        {"\\", "Backslash", kCtrl},
        {"]", "BracketRight", kCtrl},
        {"2", "Digit2", kCtrl},
        {"@", "Digit2", kCtrlShift},
        {"=", "Equal", kCtrl},
        {"ArrowLeft", "ArrowLeft", kCtrl},
        {"ArrowLeft", "ArrowLeft", kCtrlShift},
        {"ArrowUp", "ArrowUp", kCtrl},
        {"End", "End", kCtrl},
        {"Home", "Home", kCtrl},
        {"Backspace", "Backspace", kAlt},
        {"Enter", "Enter", kAlt},
        {"Tab", "Tab", kAlt},
        {"ArrowLeft", "ArrowLeft", kAlt},
        {"Home", "Home", kAltShift},
        {"a", "KeyA", kAlt},
        {"F5", "F5", kCtrl},
        {"F1", "F1", kCtrl},
        {"F4", "F4", kAlt},
        {"ArrowLeft", "ArrowLeft", kMeta},
        {"k", "KeyK", kCtrlMeta},
        {"v", "KeyV", kMeta},
        {"@", "KeyQ", kAltGr},
        {"{", "Digit7", kAltGr},
        {"q", "KeyQ", kAltGr},
        {"€", "KeyE", kAltGr},
        {"²", "Digit2", kAltGr},
        {"F5", "F5", kAltGr},
        {"Dead", "BracketLeft", kAltGr},
        {"ArrowLeft", "ArrowLeft", kAltGr},
        {"Control", "ControlLeft", kCtrl},
    };
    for (const BrowserKeyEvent& event : events) {
        const bool programs = browserKey(event).owner == BrowserKey::Owner::Program;
        // If these differed, a key would change its owner at the moment the module starts: a
        // shortcut would stop working, or the browser would act on a key meant for the program.
        EXPECT_EQ(keptBeforeTheModule(event), programs)
            << event.key << " (" << event.code << ") with ctrl " << event.modifiers.ctrl << " alt "
            << event.modifiers.alt << " shift " << event.modifiers.shift << " meta "
            << event.modifiers.meta;
    }
}

// The physical keys every edition's mapper runs (tests/support), as the
// browser reports them. The browser keeps F5, F11 and F12 whatever is held,
// and with Ctrl or Alt every key the editor has no use for; every other key
// is the PC's.
TEST(BrowserKey, PhysicalKeysAreThePcsKeysOrTheBrowsers) {
    // These keys have the same text for value and code, so one name serves for both when the event
    // is built.
    const std::map<PcKey, std::string_view> names = {
        {PcKey::F1, "F1"},
        {PcKey::F2, "F2"},
        {PcKey::F3, "F3"},
        {PcKey::F4, "F4"},
        {PcKey::F5, "F5"},
        {PcKey::F6, "F6"},
        {PcKey::F7, "F7"},
        {PcKey::F8, "F8"},
        {PcKey::F9, "F9"},
        {PcKey::F10, "F10"},
        {PcKey::F11, "F11"},
        {PcKey::F12, "F12"},
        {PcKey::Home, "Home"},
        {PcKey::Up, "ArrowUp"},
        {PcKey::PageUp, "PageUp"},
        {PcKey::Left, "ArrowLeft"},
        {PcKey::Right, "ArrowRight"},
        {PcKey::End, "End"},
        {PcKey::Down, "ArrowDown"},
        {PcKey::PageDown, "PageDown"},
        {PcKey::Insert, "Insert"},
        {PcKey::Delete, "Delete"},
        {PcKey::Tab, "Tab"},
        {PcKey::Enter, "Enter"},
        {PcKey::Backspace, "Backspace"},
        {PcKey::Escape, "Escape"},
    };
    // These stay with the browser with no modifier as well as with one, so they are tested by
    // name, ahead of the rule about Ctrl and Alt.
    const std::vector<PcKey> browsersOwn = {PcKey::F5, PcKey::F11, PcKey::F12};
    for (const test_support::PhysicalKey& key : test_support::physicalKeys()) {
        for (const test_support::HeldModifiers& held : test_support::kHeldModifiers) {
            // at() throws for a key that is missing from the map, so a physical key added to the
            // shared table fails this test until it is given a browser name.
            const std::string_view name = names.at(key.key);
            const BrowserModifiers with{held.held.ctrl, held.held.alt, held.held.shift, false};
            const BrowserKey got = browserKey({name, name, with});
            const Key& expected = test_support::expectedKey(key, held.held);
            // The editor is asked only when Ctrl or Alt is held. Shift+F1 is therefore the
            // program's whether or not the editor acts on it, while a Ctrl combination goes to the
            // browser unless the editor acts on the key the PC would have sent.
            const bool browsers =
                std::find(browsersOwn.begin(), browsersOwn.end(), key.key) != browsersOwn.end() ||
                ((held.held.ctrl || held.held.alt) && !lineEditorActsOn(expected));
            const std::string what = test_support::keyName(key, held);
            EXPECT_EQ(got.owner, browsers ? BrowserKey::Owner::Browser : BrowserKey::Owner::Program)
                << what;
            // The key is compared only for presses the program receives; for the browser's there
            // is nothing to compare it with.
            if (!browsers) {
                EXPECT_EQ(got.key, expected) << what;
            }
        }
    }
}

// Feeds the text through one character at a time, the way insertedTextKey expects it: the function
// keeps no state, so the caller passes the character before. The 0 at the start means that nothing
// came before.
std::vector<Key> keysOfText(const std::u32string& text) {
    std::vector<Key> keys;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (std::optional<Key> key = insertedTextKey(c, previous)) keys.push_back(*key);
        // Runs even when the character gave no key. In "\r\n\n" the first "\n" gives none, being
        // part of the CR LF; if previous still held "\r" at the second "\n", that line break would
        // be lost too.
        previous = c;
    }
    return keys;
}

TEST(InsertedTextKey, EachCharacterIsOneKeyAndEachLineBreakOneEnter) {
    struct Case {
        const char* what;
        std::u32string text;
        std::vector<Key> keys;
    };
    const Key enter = charKey(ascii::Enter);
    const Key unknown = scanKey(scan::Unknown);
    // For "a\r\n\r\nb" each "\r" gives an Enter and the "\n" right after it gives nothing, so two
    // Enters stand between the letters. In "\n\r" the order is the other way round and both count.
    // The text is UTF-32, so the last character of the "outside ASCII" row is one element and
    // gives one unknown key, not several.
    const Case cases[] = {
        {"a name",
         U"Jo Ann",
         {charKey('J'), charKey('o'), charKey(' '), charKey('A'), charKey('n'), charKey('n')}},
        {"the printable ends", U" ~", {charKey(' '), charKey('~')}},
        {"LF lines", U"a\nb\n", {charKey('a'), enter, charKey('b'), enter}},
        {"CR LF lines", U"a\r\nb\r\n", {charKey('a'), enter, charKey('b'), enter}},
        {"CR lines", U"a\rb", {charKey('a'), enter, charKey('b')}},
        {"an empty line between", U"a\r\n\r\nb", {charKey('a'), enter, enter, charKey('b')}},
        {"LF CR is two breaks", U"\n\r", {enter, enter}},
        {"a tab", U"\t", {charKey(ascii::Tab)}},
        {"outside ASCII, as typed", U"\u00e9\u20ac\U0001F600", {unknown, unknown, unknown}},
        {"a control character is no control key", U"\x03\x1b\x7f", {unknown, unknown, unknown}},
        {"nothing", U"", {}},
    };
    // Comparing whole vectors checks the number and order of the keys as well as their values, so
    // a doubled Enter or a dropped character fails.
    for (const Case& c : cases) EXPECT_EQ(keysOfText(c.text), c.keys) << c.what;
}

}  // namespace
}  // namespace terminals::web
