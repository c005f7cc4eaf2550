#pragma once
// Include after <term.h>. Older curses headers, macOS's system curses among
// them, declare tigetstr(char *) where current ones declare tigetstr(const
// char *), so a string literal or c_str() does not convert there. Inside
// namespace console this tigetstr hides the global one, takes either, and
// hands curses the name, which curses only reads.

namespace terminals::curses {

inline char* tigetstr(const char* name) { return ::tigetstr(const_cast<char*>(name)); }

}  // namespace terminals::curses
