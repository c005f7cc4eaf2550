#pragma once
// The menu program's file as a POSIX system sees it.

#include "console/program_files.hpp"

namespace terminals::curses {

// Only a regular file is a program: a directory, a FIFO, a device or a socket
// is an access error, found without opening anything a read could block on.
// A name is a path when it holds a slash.
const console::ProgramFiles& posixProgramFiles();

}  // namespace terminals::curses
