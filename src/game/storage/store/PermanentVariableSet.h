#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/store/PermanentValue.h"
#include "game/storage/store/PermanentValueListener.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <map>
#include <string>

// Named typed values: the global variables, each player's variables and the
// gameplay constants. A copy of a set carries no listeners.
class PermanentVariableSet {
public:
    // A set replaces the variable's type as well; every listener of the name is told.
    void SetInt(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetString(const std::string& name, const std::string& value);
    // The store shares the caller's tree.
    void SetXml(const std::string& name, ObjectSmartPointer<XmlElement> value);

    int GetInt(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    std::string GetString(const std::string& name) const;
    ObjectWeakPointer<XmlElement> GetXml(const std::string& name) const;

    // A missing name is defined with the default, which is thus saved with the rest.
    int GetIntOrDef(const std::string& name, int defaultValue);
    bool GetBoolOrDef(const std::string& name, bool defaultValue);
    float GetFloatOrDef(const std::string& name, float defaultValue);
    std::string GetStringOrDef(const std::string& name, const std::string& defaultValue);
    ObjectWeakPointer<XmlElement> GetXmlOrDef(const std::string& name, ObjectSmartPointer<XmlElement> defaultValue);

    bool IsDefined(const std::string& name) const { return _variables.count(name) != 0; }
    void Undef(const std::string& name);
    bool IsEmpty() const { return _variables.empty(); }

    void AddListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener);
    void RemoveListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener);
    void ReleaseListeners();

    void SetXmlValuesVisited();

    // One variable per child element of the parent; each must be a "Variable".
    void LoadFromXml(ObjectWeakPointer<XmlElement> parent);
    // One "Variable" element per variable, leaving out names that begin with "temp:".
    void WriteToXml(ObjectWeakPointer<XmlElement> parent) const;

private:
    using Variables = std::map<std::string, PermanentValue>;

    const PermanentValue* Find(const std::string& name, const char* kind) const;
    // Defines a missing name with the default as a typed set would, so that the
    // default is stored and saved like any value.
    Variables::iterator Define(const std::string& name, const PermanentValue& defaultValue);
    // The value the getter reads, the name defined with the default first when missing.
    template <class T>
    T GetOrDef(const std::string& name, const T& defaultValue, T (PermanentValue::*get)() const);

    Variables _variables;
};
