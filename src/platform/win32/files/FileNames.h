#pragma once
#include <cstdint>
#include <string>

// Name rules shared by the path lookup and the directory search.
namespace win32 {

// a-z become A-Z; every other byte stays.
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
// ASCII letters only: the data's names are ASCII.
bool EqualIgnoringCase(const std::string& a, const std::string& b);
// The listing order: by name with ASCII letters upper-cased, then by bytes.
bool NameLess(const std::string& a, const std::string& b);
// The FILE_ATTRIBUTE_ bits of an existing entry, or INVALID_FILE_ATTRIBUTES.
// name is the entry's bare name (a leading "." hides it).
std::uint32_t AttributesOf(const std::string& nativePath, const std::string& name);

} // namespace win32
