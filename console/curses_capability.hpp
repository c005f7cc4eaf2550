#pragma once
// Terminfo look-ups that compile against current curses headers, which
// declare tigetstr(const char*), and against older ones, macOS's system
// curses among them, which declare tigetstr(char*). The name is handed over
// as a writable copy; curses only reads it. Include after <curses.h> and
// <term.h>.

#include <string>
#include <string_view>

namespace console {

// The terminal's string capability of that name, or null when its entry has
// none (tigetstr's -1 for a name that is not a string capability included).
inline const char* stringCapability(std::string_view name) {
    std::string writable(name);
    const char* value = tigetstr(writable.data());
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

}  // namespace console
