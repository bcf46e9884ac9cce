#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// Number attributes of resource data, read as "%d" and "%f" read them; a value
// with no number in front is reported naming the attribute and the file
// instead of being taken as 0.
void ReportNotANumber(const std::string& what, const std::string& value, const std::string& fileName);
int ReadIntAttribute(ObjectWeakPointer<XmlElement> element, const std::string& name, const std::string& fileName);
int ReadIntAttributeOrDef(ObjectWeakPointer<XmlElement> element, const std::string& name, int def,
                          const std::string& fileName);
float ReadFloatAttributeOrDef(ObjectWeakPointer<XmlElement> element, const std::string& name, float def,
                              const std::string& fileName);
