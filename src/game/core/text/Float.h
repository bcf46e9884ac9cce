#pragma once
#include <cstdint>
#include <string>

// "%e" of the value with an exponent of at least three digits, as the stored
// files have always had it: 10000 gives "1.000000e+004". Infinities and
// not-a-number give "inf", "-inf", "nan" or "-nan".
std::string ToStringE(float value);

namespace Float {

// The stored form: ToStringE, "/0x" and the eight hexadecimal digits of the
// float's bits, "1.000000e+004/0x461C4000". Readers take the decimal part; the
// digits keep the exact value.
std::string ToStoredString(float value);

// The float of a text in the stored form. The value comes from the bits; the
// decimal part must be exactly ToStringE of that value, so a text edited by
// hand on one side only is caught rather than read half-right.
float Parse(const std::string& floatImage);

// Reads a leading float the way "%f" does (white space, sign, decimal or
// exponent form; the stored form's "/0x..." is not read). False when the text
// holds no number; value is then left as it was.
bool Scan(const std::string& text, float& value);

std::uint32_t ToBits(float value);
float FromBits(std::uint32_t bits);

} // namespace Float
