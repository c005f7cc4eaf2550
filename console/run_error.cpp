/*
 * Looks up a failure's name by its code in a small table, for the reports and for what().
 */
#include "console/run_error.hpp"

#include <array>
#include <utility>

namespace console {

namespace {
// The size is written out, so a new entry needs it raised too.
constexpr std::array<std::pair<std::int16_t, std::string_view>, 9> kRunErrorNames{{
    {code::IllegalFunctionCall, "Illegal function call"},
    {code::Overflow, "Overflow"},
    {code::OutOfMemory, "Out of memory"},
    {code::TypeMismatch, "Type mismatch"},
    {code::OutOfStringSpace, "Out of string space"},
    {code::FileNotFound, "File not found"},
    {code::BadFileName, "Bad file name"},
    {code::TooManyFiles, "Too many files"},
    {code::PathFileAccessError, "Path/File access error"},
}};
}  // namespace

std::string_view runErrorName(std::int16_t code) {
    for (const auto& [number, name] : kRunErrorNames) {
        if (number == code) return name;
    }
    return "Unprintable error";
}

// data() is a valid C string only because every name returned is a whole literal.
const char* RunError::what() const noexcept { return runErrorName(code_).data(); }

}  // namespace console
