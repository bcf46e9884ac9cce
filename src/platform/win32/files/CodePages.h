#pragma once
#include <cstdint>
#include <string>

// Conversions between the byte texts of Windows code pages and UTF-16, as the
// system's MultiByteToWideChar and WideCharToMultiByte make them. The tables
// are the C library's (iconv): "CP" and the number names a page there, 65001
// is UTF-8.
namespace win32 {

constexpr int CP_UTF8 = 65001;

// The UTF-16 text of the bytes; false (and wide empty) when the page is
// unknown or a byte sequence has no character in it.
bool MultiByteToWideChar(int codePage, const std::string& bytes, std::u16string& wide);
// The bytes of the UTF-16 text in the page; false (and bytes empty) when the
// page is unknown or a character has no byte form there.
bool WideCharToMultiByte(int codePage, const std::u16string& wide, std::string& bytes);

} // namespace win32
