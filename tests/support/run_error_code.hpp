#pragma once
// The code of the RunError a call raises, for tables of failing cases.

#include <cstdint>
#include <optional>

#include "console/run_error.hpp"

namespace testsupport {

// The code of the RunError the call raises, or nothing when it returns.
template <typename Call>
std::optional<std::int16_t> runErrorCodeOf(Call call) {
    try {
        call();
    } catch (const console::RunError& error) {
        return error.code();
    }
    return std::nullopt;
}

}  // namespace testsupport
