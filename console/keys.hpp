#pragma once
// Keys as the programs see them: one character, or character 0 followed by a
// PC scan code for keys that have no character.

#include <string>
#include <string_view>

namespace console {

using Key = std::string;

namespace scan {
inline constexpr int F1 = 59;  // F1..F10 are 59..68
inline constexpr int F10 = 68;
inline constexpr int Home = 71;
inline constexpr int Up = 72;
inline constexpr int PageUp = 73;
inline constexpr int Left = 75;
inline constexpr int Right = 77;
inline constexpr int End = 79;
inline constexpr int Down = 80;
inline constexpr int PageDown = 81;
inline constexpr int Insert = 82;
inline constexpr int Delete = 83;
inline constexpr int CtrlLeft = 115;
inline constexpr int CtrlRight = 116;
inline constexpr int CtrlEnd = 117;
inline constexpr int CtrlHome = 119;
// Keys the programs give no meaning to, but that a terminal sends.
inline constexpr int Nul = 3;  // Ctrl+2, the key that gives character 0
inline constexpr int ShiftTab = 15;
inline constexpr int F11 = 133;
inline constexpr int F12 = 134;
// Keys the terminal knows but the PC keyboard has no match for (Shift+F5,
// keypad centre, Alt and a key, ...) come as character 0 and this scan
// code, which no PC key uses: the programs then treat them as keys without a
// meaning (the line editor beeps) instead of dropping them silently.
inline constexpr int Unknown = 255;
}  // namespace scan

namespace ascii {
inline constexpr char CtrlC = 3;  // breaks the program off
inline constexpr char Backspace = 8;
inline constexpr char Tab = 9;
inline constexpr char LineFeed = 10;  // Ctrl+J
inline constexpr char Enter = 13;
inline constexpr char CtrlZ = 26;  // stops the program, as SIGTSTP does
inline constexpr char Escape = 27;
inline constexpr char CtrlBackslash = 28;
inline constexpr char CtrlRightBracket = 29;
inline constexpr char Delete = 127;  // many terminals send it for Backspace
}  // namespace ascii

// The key text of an ordinary key.
inline Key charKey(char c) { return Key(1, c); }
// The key text of a key without a character.
inline Key scanKey(int code) { return Key{'\0', static_cast<char>(code)}; }
// The key text of Ctrl and a letter a..z: characters 1..26.
inline Key ctrlKey(char letter) { return Key(1, static_cast<char>(letter & 0x1f)); }

// Ctrl+C breaks the program off wherever it waits for a key: "*Break*" at
// the cursor, status 0.
inline bool isBreakKey(std::string_view key) { return key.size() == 1 && key[0] == ascii::CtrlC; }

inline bool isScanKey(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }
inline int scanCode(std::string_view key) {
    return isScanKey(key) ? static_cast<unsigned char>(key[1]) : -1;
}

}  // namespace console
