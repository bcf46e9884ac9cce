#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include <tinyxml.h>

// Attribute readers of the particle and effect files: an absent attribute
// leaves the field as it was, so every field keeps its default unless the file
// gives it. Numbers are read as the C library reads "%f" and "%d".
namespace ParticleXml {

inline void ReadFloat(const TiXmlElement* element, const char* name, float& value)
{
    if (const char* text = element->Attribute(name))
        std::sscanf(text, "%f", &value);
}

inline void ReadInt(const TiXmlElement* element, const char* name, int& value)
{
    if (const char* text = element->Attribute(name))
        std::sscanf(text, "%d", &value);
}

// Only "true" and "1" are true; any other text is false.
inline void ReadBool(const TiXmlElement* element, const char* name, bool& value)
{
    if (const char* text = element->Attribute(name))
        value = std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
}

inline void ReadText(const TiXmlElement* element, const char* name, std::string& value)
{
    if (const char* text = element->Attribute(name))
        value = text;
}

// The file an element was read from, for the reports that name it.
inline std::string FileOf(const TiXmlElement* element)
{
    const TiXmlDocument* document = element->GetDocument();
    return document && document->Value() ? document->Value() : "";
}

} // namespace ParticleXml
