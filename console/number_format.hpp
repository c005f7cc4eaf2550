#pragma once
// Numbers to text and back, in the forms the pages count on.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// A sign position (blank or "-") followed by the digits; no trailing blank.
std::string numberText(std::int32_t value);
// Seven significant digits, fixed or exponent form.
std::string numberText(float value);
// numberText followed by one blank: the form of every printed number.
std::string numberPrintForm(std::int32_t value);
std::string numberPrintForm(float value);

// The number at the start of the text (0 when there is none). A type mark
// the number does not satisfy raises RunError 13.
double textToNumber(std::string_view text);

// The value has no fractional part; false for NaN and the infinities as
// well, so that no range check after it lets one through.
bool isWholeNumber(double value);
// A whole number from low to high, both included.
bool isWholeNumberIn(double value, double low, double high);

// Nearest whole number, halves to even; outside the 16-bit range RunError 6.
std::int16_t roundToWhole(double value);
// Largest whole number not above the value.
float wholePart(float value);

}  // namespace console
