/*
 * Computes the 64-bit FNV-1a hash of a byte string as "fnv1a64:" and sixteen lower-case
 * hexadecimal digits.
 */
#include "launcher/ContentHash.h"

#include <cstdint>
#include <cstdio>

namespace launcher {

namespace {

constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ull;

} // namespace

std::string ContentHash(const std::string& bytes)
{
    std::uint64_t hash = FNV_OFFSET;
    for (char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= FNV_PRIME;
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace launcher
