// The xterm sequences of keys held with Shift, Alt or Ctrl, which the curses
// terminal teaches terminals whose entry lacks them: each stands for the PC
// key it is on the PC keyboard, or for a key without a meaning.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "terminals/curses/key_translation.hpp"

namespace console {
namespace {

struct ModifiedKeyCase {
    const char* name;
    std::string sequence;
    int scanCode;
};

const ModifiedKeyCase kModifiedKeyCases[] = {
    {"Shift+Left", "\033[1;2D", scan::Left},
    {"Shift+Right", "\033[1;2C", scan::Right},
    {"Shift+Up", "\033[1;2A", scan::Up},
    {"Shift+Home", "\033[1;2H", scan::Home},
    {"Shift+End", "\033[1;2F", scan::End},
    {"Shift+Ins", "\033[2;2~", scan::Insert},
    {"Shift+Del", "\033[3;2~", scan::Delete},
    {"Shift+PgDn", "\033[6;2~", scan::PageDown},
    {"Ctrl+Left", "\033[1;5D", scan::CtrlLeft},
    {"Ctrl+Right", "\033[1;5C", scan::CtrlRight},
    {"Ctrl+End", "\033[1;5F", scan::CtrlEnd},
    {"Ctrl+Home", "\033[1;5H", scan::CtrlHome},
    {"Ctrl+Up", "\033[1;5A", scan::Unknown},
    {"Ctrl+Del", "\033[3;5~", scan::Unknown},
    {"Alt+Left", "\033[1;3D", scan::Unknown},
    {"Ctrl+Shift+Left", "\033[1;6D", scan::Unknown},
    {"Shift+Alt+Ctrl+End", "\033[1;8F", scan::Unknown},
    {"Shift+F1", "\033[1;2P", scan::Unknown},
    {"Ctrl+F4", "\033[1;5S", scan::Unknown},
    {"Shift+F5", "\033[15;2~", scan::Unknown},
    {"Alt+F10", "\033[21;3~", scan::Unknown},
    {"Ctrl+F12", "\033[24;5~", scan::Unknown},
};

TEST(XtermModifiedKeys, EachStandsForItsPcKey) {
    const std::vector<ExtendedKeySequence> keys = xtermModifiedKeys();
    for (const ModifiedKeyCase& c : kModifiedKeyCases) {
        const auto found =
            std::find_if(keys.begin(), keys.end(), [&](const ExtendedKeySequence& key) {
                return key.sequence == c.sequence;
            });
        ASSERT_NE(found, keys.end()) << c.name << " is not among the sequences";
        EXPECT_EQ(found->scanCode, c.scanCode) << c.name;
    }
}

// Seven modifier states for each of the ten cursor and editing keys and the
// twelve function keys, each sequence once, so no two keys share one.
TEST(XtermModifiedKeys, CoverEveryModifierOfEveryKeyOnce) {
    const std::vector<ExtendedKeySequence> keys = xtermModifiedKeys();
    std::set<std::string> sequences;
    for (const ExtendedKeySequence& key : keys) sequences.insert(key.sequence);
    EXPECT_EQ(keys.size(), 7u * 22u);
    EXPECT_EQ(sequences.size(), keys.size());
}

}  // namespace
}  // namespace console
