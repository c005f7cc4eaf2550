#pragma once
// Exact conversions between binary floating point and decimal digits, done
// in integer arithmetic: the number texts need neither the C library's
// printf nor its strtod, and so none of the extended-precision arithmetic
// those may carry with them.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// magnitude = digits * 10^exponent; digits has no leading zero.
struct DecimalDigitsOf {
    std::string digits;
    int exponent = 0;
};

// Every significant digit of a finite float above zero, none rounded away.
DecimalDigitsOf exactDecimal(float magnitude);

// The double nearest digits * 10^exponent, halfway cases to the even one;
// +infinity when that is beyond the largest double. digits are decimal
// digits, any number of them; too many for a 32-bit exponent of their own
// places are not expected (the caller keeps the scale within about ±1,000).
double nearestDouble(std::string_view digits, std::int64_t exponent);

}  // namespace console
