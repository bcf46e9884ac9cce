/*
 * Two controls whose single child is described elsewhere: one reads it from another XML file, the
 * other from a named template, optionally changed for this instance. Both first obtain a finished
 * element and then build the child from it through SetChildFromXml.
 */
#include "game/controls/containers/TemplateInstanceControl.h"
#include "game/controls/containers/XmlFileControl.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/Locale.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

XmlFileControl::XmlFileControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> file = xe->GetFirstChildElement("file");
    // Has to precede reading the name: with the locale "en", "text_[locale].xml" becomes
    // "text_en.xml".
    TemplateLib::SubstituteText(file, "[locale]", GetLocale());
    std::string name = file->GetStringAttribute("name");
    // Lives until the constructor ends, so it spans both reading the file and building the child.
    FailureContext context(name);
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(name));
    SetChildFromXml(document->GetRootElement());
}

TemplateInstanceControl::TemplateInstanceControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe)
{
    std::string templateName = xe->GetFirstChildElement("base")->GetStringAttribute("templateName");
    ObjectWeakPointer<XmlElement> changes = xe->GetFirstChildElement("changes");
    if (changes != NULL) {
        // Changes are written into a copy, so that other users of the template do not see them.
        ObjectSmartPointer<XmlElement> copy = TemplateLib::TryGetTemplate(templateName, true);
        TemplateLib::ApplyChanges(copy, changes);
        // Checked after the changes, since they may fill in what the template leaves open.
        TemplateLib::CheckFullyInstantiated(copy);
        SetChildFromXml(copy);
        return;
    }
    // With nothing to change, the template itself is used and no copy is made.
    ObjectWeakPointer<XmlElement> shared = TemplateLib::GetTemplate(templateName);
    TemplateLib::CheckFullyInstantiated(shared);
    SetChildFromXml(shared);
}
