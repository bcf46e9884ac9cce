#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class Text;
class XmlElement;

// The registry of named XML templates, and the filling of their parameters:
// "[name]" in attribute values and texts, and empty "_name_" elements. A name
// that is not registered falls back to a text or string resource, turned into
// a "div" of "line"s.
namespace TemplateLib {

bool IsTextParameter(const std::string& name);
bool IsElementParameter(const std::string& name);

void RegisterTemplate(const std::string& templateName, ObjectSmartPointer<XmlElement> xml);
void UnregisterTemplate(const std::string& templateName);
bool IsTemplateRegistered(const std::string& templateName);

// Shared, to read only.
ObjectWeakPointer<XmlElement> GetTemplate(const std::string& name);
// A private copy the caller may change; empty for an unknown name unless
// reportIfMissing.
ObjectSmartPointer<XmlElement> TryGetTemplate(const std::string& name, bool reportIfMissing);

void ApplyChanges(ObjectSmartPointer<XmlElement> where, ObjectWeakPointer<XmlElement> changes);
void DefineText(ObjectWeakPointer<XmlElement> where, const std::string& what, const std::string& value);
void SubstituteText(ObjectWeakPointer<XmlElement> where, const std::string& what, const std::string& value);
void DefineElement(ObjectWeakPointer<XmlElement> where, const std::string& what,
                   ObjectWeakPointer<XmlElement> instance);
void RemoveElement(ObjectWeakPointer<XmlElement> where, const std::string& what);

void CheckParameters(ObjectWeakPointer<XmlElement> xml);
void IsFullyInstantiated(ObjectWeakPointer<XmlElement> xml);
// Before controls are made from a filled template: a tree that still holds a
// parameter is written to "not-fully-instantiated.xml" and reported.
void CheckFullyInstantiated(ObjectWeakPointer<XmlElement> xml);

ObjectSmartPointer<XmlElement> MakeTextTemplate(const Text& resource);

// The templates made from resources; emptied with the resources at shutdown.
void ClearTemplateCache();

} // namespace TemplateLib
