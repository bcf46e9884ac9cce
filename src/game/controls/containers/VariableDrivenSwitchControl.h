#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/SingleChildControl.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <map>
#include <string>
#include <type_traits>

// Replaces the first "#kind:name#" or "#kind:name/default#" in the text by the
// value of that stored variable (kinds "local-string", "local-int",
// "global-string", "global-int"); a variable that does not exist is defined
// with the default. Text without two '#' is left as it is.
void ExpandVariableReference(std::string& text);

// Shows the template that the current value of a stored variable chooses
// ("states": "state" elements with "variableValue" and "templateName", at
// most one with "default"="true"), and builds it afresh whenever the value
// changes. Scope is Local (the active player's variables) or Global.
template <class Scope, class T>
class VariableDrivenSwitchControl : public SingleChildControl {
public:
    VariableDrivenSwitchControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : SingleChildControl(parent, xe)
    {
        ObjectWeakPointer<XmlElement> variableXml = xe->GetFirstChildElement("variable");
        std::string name = variableXml->GetStringAttribute("name");
        ExpandVariableReference(name);
        T defaultValue = ReadValue(variableXml, "defaultValue");
        _variable = ObjectSmartPointer<PermanentVariableOrDef<Scope, T>>(
            new PermanentVariableOrDef<Scope, T>(name, defaultValue));
        ObjectWeakPointer<XmlElement> states = xe->GetFirstChildElement("states");
        ObjectWeakPointer<XmlElement> oneStateXml = states->GetFirstChildElement();
        ASSERT(oneStateXml != NULL);
        for (; oneStateXml != NULL; oneStateXml = oneStateXml->GetNextElement())
            ReadState(oneStateXml);
        UpdateChild();
    }

    // A value of the switch's type from a required attribute: a decimal int
    // ("%d", which must find a number), "true" or "false", or the text itself.
    static T ReadValue(ObjectWeakPointer<XmlElement> xe, const char* name)
    {
        if constexpr (std::is_same<T, int>::value) {
            std::string text = xe->GetStringAttribute(name);
            int value = 0;
            if (!Int::Scan(text, value))
                REPORT_ERROR(std::string("Attribute '") + name + "' is not a decimal integer: \"" + text + "\"");
            return value;
        } else if constexpr (std::is_same<T, bool>::value) {
            return xe->GetBoolAttribute(name);
        } else {
            return xe->GetStringAttribute(name);
        }
    }

    // Rebuilds the child when the variable has changed since it was last read.
    void UpdateChild()
    {
        if (!_variable->IsChanged())
            return;
        T value = _variable->GetValue();
        typename std::map<T, std::string>::const_iterator state = _templateNames.find(value);
        const std::string& templateName = state != _templateNames.end() ? state->second : _defaultTemplateName;
        if (templateName.empty()) {
            SetChild(ObjectSmartPointer<Control>());
            return;
        }
        ObjectWeakPointer<XmlElement> xml = TemplateLib::GetTemplate(templateName);
        TemplateLib::CheckFullyInstantiated(xml);
        SetChildFromXml(xml);
    }

    void Update(float dt) override
    {
        // Outside the child's own pass, so that it may be replaced here.
        UpdateChild();
        SingleChildControl::Update(dt);
    }

private:
    void ReadState(ObjectWeakPointer<XmlElement> oneStateXml)
    {
        ASSERT(oneStateXml->GetName() == "state");
        if (oneStateXml->GetBoolAttributeOrDef("default", false)) {
            ASSERT(_defaultTemplateName == "");
            _defaultTemplateName = oneStateXml->GetStringAttribute("templateName");
            ASSERT(_defaultTemplateName != "");
            return;
        }
        T variableValue = ReadValue(oneStateXml, "variableValue");
        std::string templateName = oneStateXml->GetStringAttribute("templateName");
        ASSERT(_templateNames.find(variableValue) == _templateNames.end());
        _templateNames.emplace(variableValue, templateName);
    }

    std::map<T, std::string> _templateNames;
    std::string _defaultTemplateName;
    ObjectSmartPointer<PermanentVariableOrDef<Scope, T>> _variable;
};
