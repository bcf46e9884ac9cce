#pragma once
#include "game/core/Assert.h"
#include "game/core/Int.h"
#include "game/core/ObjectSmartPointer.h"
#include "game/gui/SingleChildControl.h"
#include "game/gui/TemplateLib.h"
#include "game/storage/PermanentVariableOrDef.h"
#include "game/storage/XmlElement.h"

#include <map>
#include <string>

// Replaces the first "#kind:name#" or "#kind:name/default#" in the text by the
// value of that stored variable (kinds "local-string", "local-int",
// "global-string", "global-int"); a variable that does not exist is defined
// with the default. Text without two '#' is left as it is.
void ExpandVariableReference(std::string& text);

// How a switch reads values of its type from its XML.
template <class T>
struct SwitchValueReader;

template <>
struct SwitchValueReader<std::string> {
    static std::string Read(ObjectWeakPointer<XmlElement> xe, const char* name)
    {
        return xe->GetStringAttribute(name);
    }
};

template <>
struct SwitchValueReader<int> {
    // "%d"; text that is no number reads as 0.
    static int Read(ObjectWeakPointer<XmlElement> xe, const char* name)
    {
        int value = 0;
        Int::Scan(xe->GetStringAttribute(name), value);
        return value;
    }
};

template <>
struct SwitchValueReader<bool> {
    static bool Read(ObjectWeakPointer<XmlElement> xe, const char* name) { return xe->GetBoolAttribute(name); }
};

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
        T defaultValue = SwitchValueReader<T>::Read(variableXml, "defaultValue");
        _variable = ObjectSmartPointer<PermanentVariableOrDef<Scope, T>>(
            new PermanentVariableOrDef<Scope, T>(name, defaultValue));
        ObjectWeakPointer<XmlElement> states = xe->GetFirstChildElement("states");
        ObjectWeakPointer<XmlElement> oneStateXml = states->GetFirstChildElement();
        ASSERT(oneStateXml != NULL);
        for (; oneStateXml != NULL; oneStateXml = oneStateXml->GetNextElement())
            ReadState(oneStateXml);
        UpdateChild();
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
        T variableValue = SwitchValueReader<T>::Read(oneStateXml, "variableValue");
        std::string templateName = oneStateXml->GetStringAttribute("templateName");
        ASSERT(_templateNames.find(variableValue) == _templateNames.end());
        _templateNames.emplace(variableValue, templateName);
    }

    std::map<T, std::string> _templateNames;
    std::string _defaultTemplateName;
    ObjectSmartPointer<PermanentVariableOrDef<Scope, T>> _variable;
};
