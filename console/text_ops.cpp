// Text operations with the edge rules the programs rely on. Texts are byte
// strings; positions count from 1.
//
// Choices made here for cases no program reaches:
// - leftText with n below 0 is RunError 5, like every other count below 0.
// - findText of the empty text finds it at position 1 of a non-empty text
//   and not at all (0) in the empty text.

#include "console/text_ops.hpp"

#include "console/run_error.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace console {

namespace {

std::size_t count(int n) { return static_cast<std::size_t>(n); }

}  // namespace

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string leftText(std::string_view text, int n) {
    if (n < 0) raiseRunError(code::IllegalFunctionCall);
    return std::string(text.substr(0, count(n)));
}

std::string midText(std::string_view text, int p, int n) {
    if (p < 1 || n < 0) raiseRunError(code::IllegalFunctionCall);
    if (count(p) > text.size()) return {};
    return std::string(text.substr(count(p) - 1, count(n)));
}

void replaceMid(std::string& text, int p, int n, std::string_view replacement) {
    if (p < 1 || count(p) > text.size() || n < 0) raiseRunError(code::IllegalFunctionCall);
    const std::size_t start = count(p) - 1;
    const std::size_t written = std::min({count(n), replacement.size(), text.size() - start});
    text.replace(start, written, replacement.substr(0, written));
}

int findText(std::string_view haystack, std::string_view needle) {
    if (haystack.empty()) return 0;
    const std::size_t at = haystack.find(needle);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string repeatChar(int n, char c) {
    if (n < 0) raiseRunError(code::IllegalFunctionCall);
    return std::string(count(n), c);
}

std::string charWithCode(int k) {
    if (k < 0 || k > 255) raiseRunError(code::IllegalFunctionCall);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(k)));
}

}  // namespace console
