#include "game/gui/templates/PreparedTemplate.h"

#include "game/app/text/TreeText.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

PreparedTemplate::PreparedTemplate(ObjectSmartPointer<XmlElement> xml, const std::string& name) : _xml(xml), _name(name)
{
    ASSERT(_xml != NULL);
}

// The template itself holds no value yet, so the search sees only its own text.
void PreparedTemplate::DefineText(const std::string& what, const std::string& value)
{
    ASSERT_TEXT(TemplateLib::IsTextParameter(what),
                "\"" + what + "\" given to template \"" + _name + "\" is not a text parameter (\"[name]\")");
    bool isDefined = _values.count(what) != 0;
    bool isChanged = !isDefined && HoldsToken(_xml, what);
    ASSERT_TEXT(isChanged, isDefined ? "template \"" + _name + "\" has \"" + what + "\" defined twice"
                                     : "template \"" + _name + "\" has no \"" + what + "\"");
    if (isChanged)
        _values[what] = value;
}

ObjectSmartPointer<XmlElement> PreparedTemplate::Instantiate() const
{
    // Leftovers are looked for with every definition blanked out, so that only
    // the template's own text can hold one.
    std::map<std::string, std::string> blanks;
    for (const auto& value : _values)
        blanks[value.first] = "";
    ObjectSmartPointer<XmlElement> check(new XmlElement(_xml));
    SubstituteTexts(check, blanks);
    TemplateLib::CheckFullyInstantiated(check);

    ObjectSmartPointer<XmlElement> filled(new XmlElement(_xml));
    SubstituteTexts(filled, _values);
    return filled;
}
