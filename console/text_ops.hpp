#pragma once
// Text operations with the edge rules the programs rely on.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

std::string upperCase(std::string_view text);   // a..z to A..Z only
std::string trimBlanks(std::string_view text);  // blanks (code 32) at both ends

// The first n characters, or the whole text when shorter.
std::string leftText(std::string_view text, int n);
// At most n characters from position p (1-based); p < 1 or n < 0 is RunError 5.
std::string midText(std::string_view text, int p, int n);
// Writes over text from position p, at most n characters and never past its
// end; p outside 1..length or n < 0 is RunError 5.
void replaceMid(std::string& text, int p, int n, std::string_view replacement);
// 1-based position of the first occurrence, 0 when absent.
int findText(std::string_view haystack, std::string_view needle);
std::string repeatChar(int n, char c);
// The character with code k, 0..255; else RunError 5.
std::string charWithCode(int k);

}  // namespace console
