#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectPointerBase.h"

#include <string>
#include <string_view>

// The byte alphabet of the program's XML. Bytes are taken as signed, so bytes
// 128-255 are never name letters but are ordinary characters.
namespace XmlUtil {

inline bool IsFirstNameLetter(char c)
{
    signed char s = static_cast<signed char>(c);
    return (s >= 'A' && s <= 'Z') || (s >= 'a' && s <= 'z') || s == '_' || s == ':';
}

inline bool IsSecondNameLetter(char c)
{
    signed char s = static_cast<signed char>(c);
    return IsFirstNameLetter(c) || (s >= '0' && s <= '9') || s == '.' || s == '-';
}

// Carriage return is not a character: the reader turns it into a line feed.
inline bool IsChar(char c)
{
    signed char s = static_cast<signed char>(c);
    return s < 0 || s >= 32 || s == '\t' || s == '\n';
}

void CheckName(std::string_view name);

// The object a pointer holds, or NULL, for identity tests and tight loops.
template <class T>
T* Raw(const ObjectPointerBase<T>& pointer)
{
    return pointer == NULL ? nullptr : pointer.operator->();
}

// One upper-case hexadecimal digit for 0-15.
char HexDigit(int value);

// "&#x" two hexadecimal digits ";" for the bytes that may not stand as they are.
std::string CharReference(char c);

} // namespace XmlUtil
