#pragma once
// A run-time failure: a code and the program line of the failing step.

#include <cstdint>
#include <exception>
#include <string_view>

namespace console {

namespace code {
inline constexpr std::int16_t IllegalFunctionCall = 5;
inline constexpr std::int16_t Overflow = 6;
inline constexpr std::int16_t OutOfMemory = 7;
inline constexpr std::int16_t TypeMismatch = 13;
inline constexpr std::int16_t OutOfStringSpace = 14;
inline constexpr std::int16_t FileNotFound = 53;
inline constexpr std::int16_t BadFileName = 64;
inline constexpr std::int16_t TooManyFiles = 67;
inline constexpr std::int16_t PathFileAccessError = 75;
}  // namespace code

// The line is 0 where the failure is raised; the error trap stamps the
// program line it happened in, which the program records as it goes.
class RunError : public std::exception {
public:
    explicit RunError(std::int16_t code, std::int32_t line = 0) : code_(code), line_(line) {}
    std::int16_t code() const { return code_; }
    std::int32_t line() const { return line_; }
    RunError atLine(std::int32_t line) const { return RunError(code_, line); }
    const char* what() const noexcept override;

private:
    std::int16_t code_;
    std::int32_t line_;
};

// The failure's name: "Illegal function call" for 5, and so on.
std::string_view runErrorName(std::int16_t code);

[[noreturn]] inline void raiseRunError(std::int16_t code) { throw RunError(code); }

}  // namespace console
