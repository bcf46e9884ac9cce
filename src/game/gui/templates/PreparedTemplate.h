#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <map>
#include <string>

class XmlElement;

// A private copy of a template whose text parameters are defined one at a
// time and filled in all together when it is built. A value goes in exactly as
// given and is never searched for parameters, so a value holding "[" or "]"
// (a player's name, say) is neither changed by a later definition nor taken
// for a parameter left undefined.
class PreparedTemplate {
public:
    // The name is the template's own, for the refusals to point at.
    PreparedTemplate(ObjectSmartPointer<XmlElement> xml, const std::string& name);

    // what is "[name]"; it must occur in the template and not be defined yet.
    void DefineText(const std::string& what, const std::string& value);
    // The filled copy. A parameter of the template left undefined is reported
    // as by TemplateLib::CheckFullyInstantiated.
    ObjectSmartPointer<XmlElement> Instantiate() const;

private:
    ObjectSmartPointer<XmlElement> _xml;
    std::string _name;
    std::map<std::string, std::string> _values;
};
