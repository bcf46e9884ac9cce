/*
 * Reads attributes as text and scans them into numbers, reporting text that does not scan; the
 * OrDef readers fall back on their default without a report only when the attribute is missing.
 */
#include "game/app/resources/ResourceValues.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/Int.h"
#include "game/storage/xml/nodes/XmlElement.h"

void ReportNotANumber(const std::string& what, const std::string& value, const std::string& fileName)
{
    REPORT_ERROR(what + " is not a number: '" + value + "' (" + fileName + ")");
}

namespace {

std::string AttributeOf(ObjectWeakPointer<XmlElement> element, const std::string& name)
{
    return "Attribute '" + name + "' of '" + element->NameRef() + "'";
}

} // namespace

int ReadIntAttribute(ObjectWeakPointer<XmlElement> element, const std::string& name, const std::string& fileName)
{
    std::string text = element->GetStringAttribute(name);
    // Should the report below return, the caller gets 0 unless Scan wrote something else.
    int value = 0;
    if (!Int::Scan(text, value))
        ReportNotANumber(AttributeOf(element, name), text, fileName);
    return value;
}

int ReadIntAttributeOrDef(ObjectWeakPointer<XmlElement> element, const std::string& name, int def,
                          const std::string& fileName)
{
    // Asked before reading, so absence is no error: with def 5, a missing attribute gives 5, "12"
    // gives 12, and "abc" is reported.
    if (!element->HasAttribute(name))
        return def;
    return ReadIntAttribute(element, name, fileName);
}

float ReadFloatAttributeOrDef(ObjectWeakPointer<XmlElement> element, const std::string& name, float def,
                              const std::string& fileName)
{
    if (!element->HasAttribute(name))
        return def;
    std::string text = element->GetStringAttribute(name);
    // Starts from def, not 0 as in the int reader.
    float value = def;
    if (!Float::Scan(text, value))
        ReportNotANumber(AttributeOf(element, name), text, fileName);
    return value;
}
