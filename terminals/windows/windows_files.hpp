#pragma once
// The menu program's file as Windows sees it.

#include <string>
#include <string_view>

#include "console/program_files.hpp"

namespace terminals::windows {

// Only a file on a disk is a program: a directory or a device is an access
// error. A name is a path when it holds a slash or a backslash, or a colon
// (a drive, "C:ZEK", or a file's stream, "ZEK.EXE:x").
const console::ProgramFiles& windowsProgramFiles();

// The file of the current directory by its full name, in the form that
// holds however long the current directory is: past MAX_PATH, with the
// \\?\ prefix that lifts the limit. Empty when the name cannot be made.
std::wstring fullFileName(std::wstring_view fileName);

}  // namespace terminals::windows
