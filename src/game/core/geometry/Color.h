#pragma once
#include <cstdint>
#include <string>

// A 32-bit colour. The bytes lie in memory as blue, green, red, alpha, so that read
// as one little-endian word they are the device colour 0xAARRGGBB.
struct Color {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
    std::uint8_t alpha;

    // Opaque white.
    Color() : blue(255), green(255), red(255), alpha(255) {}
    Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : blue(blue), green(green), red(red), alpha(alpha)
    {
    }
    // "#RRGGBB" (opaque) or "#RRGGBBAA", hexadecimal digits of either case.
    explicit Color(const std::string& value);

    bool operator==(const Color& c) const
    {
        return blue == c.blue && green == c.green && red == c.red && alpha == c.alpha;
    }
    bool operator!=(const Color& c) const { return !(*this == c); }
};

static_assert(sizeof(Color) == 4, "a colour is one 32-bit word");
