#include "game/core/text/Float.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The length check compares sprintf's int with the buffer's size.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
std::string ToStringE(float value)
{
    // A float widened to double needs at most 14 characters in this form.
    char buffer[32];
    ASSERT(sprintf(buffer, "%e", value) < sizeof(buffer));
    std::string text = buffer;

    // The C library writes two exponent digits; the stored form has three.
    std::size_t e = text.find('e');
    if (e != std::string::npos && e + 1 < text.size()) {
        std::size_t digitsAt = e + 2;
        std::size_t digits = text.size() - digitsAt;
        if (digits < 3)
            text.insert(digitsAt, 3 - digits, '0');
    }
    return text;
}
#pragma GCC diagnostic pop

namespace Float {

namespace {

// Between the decimal part and the bits of the stored form.
const std::string BITS_MARK = "/0x";

} // namespace

std::string ToStoredString(float value) { return ToStringE(value) + BITS_MARK + Int::ToHex(ToBits(value)); }

float Parse(const std::string& floatImage)
{
    std::string::size_type bitsPos = floatImage.find(BITS_MARK);
    ASSERT(bitsPos != std::string::npos);
    if (bitsPos == std::string::npos)
        return 0.0f;
    float value = FromBits(Int::ParseHex(floatImage.substr(bitsPos + BITS_MARK.size())));
    ASSERT_TEXT(floatImage.substr(0, bitsPos) == ToStringE(value), "floatImage == ToStringE(value)");
    return value;
}

bool Scan(const std::string& text, float& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    float read = std::strtof(start, &end);
    if (end == start)
        return false;
    value = read;
    return true;
}

std::uint32_t ToBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace Float
