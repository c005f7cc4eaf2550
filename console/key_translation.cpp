#include "key_translation.hpp"

#include <curses.h>

#include <algorithm>

namespace console {
namespace {

constexpr int kShiftTabScanCode = 15;
constexpr int kF11ScanCode = 133;
constexpr int kF12ScanCode = 134;
constexpr int kDelete = 127;  // many terminals send it for Backspace

// Curses key codes of keys without a character, to PC scan codes. The
// shifted cursor keys give the plain keys' codes, as on the PC keyboard.
constexpr KeyCodeScan kScanCodes[] = {
    {KEY_F(1), scan::F1},          {KEY_F(2), scan::F1 + 1},   {KEY_F(3), scan::F1 + 2},
    {KEY_F(4), scan::F1 + 3},      {KEY_F(5), scan::F1 + 4},   {KEY_F(6), scan::F1 + 5},
    {KEY_F(7), scan::F1 + 6},      {KEY_F(8), scan::F1 + 7},   {KEY_F(9), scan::F1 + 8},
    {KEY_F(10), scan::F10},        {KEY_F(11), kF11ScanCode},  {KEY_F(12), kF12ScanCode},
    {KEY_HOME, scan::Home},        {KEY_UP, scan::Up},         {KEY_PPAGE, scan::PageUp},
    {KEY_LEFT, scan::Left},        {KEY_RIGHT, scan::Right},   {KEY_END, scan::End},
    {KEY_DOWN, scan::Down},        {KEY_NPAGE, scan::PageDown}, {KEY_IC, scan::Insert},
    {KEY_DC, scan::Delete},        {KEY_A1, scan::Home},       {KEY_A3, scan::PageUp},
    {KEY_C1, scan::End},           {KEY_C3, scan::PageDown},   {KEY_SHOME, scan::Home},
    {KEY_SEND, scan::End},         {KEY_SLEFT, scan::Left},    {KEY_SRIGHT, scan::Right},
    {KEY_SR, scan::Up},            {KEY_SF, scan::Down},       {KEY_SIC, scan::Insert},
    {KEY_SDC, scan::Delete},       {KEY_BTAB, kShiftTabScanCode},
};

// Curses key codes of keys that have a character.
struct KeyCodeCharacter {
    int code;
    char character;
};
constexpr KeyCodeCharacter kCharacters[] = {
    {KEY_BACKSPACE, ascii::Backspace},
    {KEY_ENTER, ascii::Enter},
    {kDelete, ascii::Backspace},
};

// Codes that report an event rather than a key press.
constexpr int kNoKeyCodes[] = {KEY_RESIZE, KEY_MOUSE};

template <typename Table>
auto findCode(const Table& table, int code) {
    return std::find_if(std::begin(table), std::end(table),
                        [code](const auto& entry) { return entry.code == code; });
}

}  // namespace

std::optional<Key> translateKey(int code, std::span<const KeyCodeScan> extended) {
    if (code < 0 || std::ranges::find(kNoKeyCodes, code) != std::end(kNoKeyCodes)) {
        return std::nullopt;
    }
    if (const auto* found = findCode(kCharacters, code); found != std::end(kCharacters)) {
        return charKey(found->character);
    }
    if (code == 0) return scanKey(kNulScanCode);
    if (code <= 255) return charKey(static_cast<char>(code));
    if (const auto* found = findCode(kScanCodes, code); found != std::end(kScanCodes)) {
        return scanKey(found->scanCode);
    }
    if (const auto found = findCode(extended, code); found != extended.end()) {
        return scanKey(found->scanCode);
    }
    return scanKey(kUnknownScanCode);
}

}  // namespace console
