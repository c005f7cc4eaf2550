#pragma once
// What a fuzz target does when a property fails: it names the property,
// shows the text involved, and aborts so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// The text with every byte outside 32..126 (and the backslash) as \xNN.
inline std::string visible(std::string_view text) {
    std::string shown;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code <= 126 && c != '\\') {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        }
    }
    return shown;
}

inline void require(bool holds, const char* property, std::string_view text = {}) {
    if (holds) return;
    std::fprintf(stderr, "\nproperty broken: %s\ntext: \"%s\"\n", property, visible(text).c_str());
    std::abort();
}

}  // namespace fuzz
