/*
 * Builds a template's XML and keeps it registered under its name while the object lives. The body
 * is either used as it is or, when it is a "base", taken from another template or from the base's
 * first child and then altered by "changes".
 */
#include "game/gui/templates/Template.h"

#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

Template::Template(ObjectWeakPointer<XmlElement> xe)
    : Definition(xe), _templateName(xe->GetStringAttribute("templateName"))
{
    ObjectWeakPointer<XmlElement> body = xe->GetFirstChildElement();
    ASSERT(body != NULL);
    if (body == NULL)
        return;
    ObjectSmartPointer<XmlElement> result;
    if (body->NameRef() != "base") {
        // A plain body is registered as it stands, unfilled.
        result = ObjectSmartPointer<XmlElement>(new XmlElement(body));
    } else {
        if (body->HasAttribute("templateName")) {
            // The named template has to be registered before this one is built.
            result = TemplateLib::TryGetTemplate(body->GetStringAttribute("templateName"), true);
        } else {
            ObjectWeakPointer<XmlElement> first = body->GetFirstChildElement();
            ASSERT(first != NULL);
            if (first == NULL)
                return;
            result = ObjectSmartPointer<XmlElement>(new XmlElement(first));
        }
        // Only a "base" body gets here; "changes" beside a plain body are not applied.
        TemplateLib::ApplyChanges(result, xe->GetFirstChildElement("changes"));
    }
    TemplateLib::RegisterTemplate(_templateName, result);
}

Template::~Template() noexcept(false) { TemplateLib::UnregisterTemplate(_templateName); }
