/*
 * Keeps the values in one map by name and builds the typed access on top of it. A setter assigns a
 * fresh PermanentValue over the entry, and that assignment is what tells the name's listeners.
 * Plain getters go through Find, which reports a missing name; the OrDef getters store the default
 * through Define instead. Loading and writing turn each entry into a "Variable" element and back,
 * with the payload left to PermanentValue.
 */
#include "game/storage/store/PermanentVariableSet.h"

#include "game/core/failure/Assert.h"

namespace {

// Case matters and the colon is part of the prefix: "temp:hp" matches, while "temp" (4 characters)
// and "Temp:hp" do not.
bool IsTemporaryName(const std::string& name) { return name.size() >= 5 && name.compare(0, 5, "temp:") == 0; }

} // namespace

// A new name first gets an INVALID_TYPE entry from operator[], which the assignment then fills.
// The temporary has no listeners, so the entry is left with none.
void PermanentVariableSet::SetInt(const std::string& name, int value) { _variables[name] = PermanentValue(value); }

void PermanentVariableSet::SetBool(const std::string& name, bool value) { _variables[name] = PermanentValue(value); }

void PermanentVariableSet::SetFloat(const std::string& name, float value) { _variables[name] = PermanentValue(value); }

void PermanentVariableSet::SetString(const std::string& name, const std::string& value)
{
    _variables[name] = PermanentValue(value);
}

void PermanentVariableSet::SetXml(const std::string& name, ObjectSmartPointer<XmlElement> value)
{
    // The PermanentValue constructor asserts that the tree is not null, so a variable cannot be
    // cleared this way; use Undef.
    _variables[name] = PermanentValue(value);
}

// The kind only words the report and is not compared with the stored type. A wrong type is caught
// later, by the assertion in the value's getter. The returned pointer stays good until the entry
// is erased, as map nodes do not move.
const PermanentValue* PermanentVariableSet::Find(const std::string& name, const char* kind) const
{
    auto i = _variables.find(name);
    if (i == _variables.end()) {
        REPORT_ERROR(std::string(kind) + " variable " + name + " does not exist");
        return nullptr;
    }
    return &i->second;
}

int PermanentVariableSet::GetInt(const std::string& name) const
{
    const PermanentValue* value = Find(name, "Int");
    return value ? value->GetInt() : 0;
}

bool PermanentVariableSet::GetBool(const std::string& name) const
{
    const PermanentValue* value = Find(name, "Bool");
    return value ? value->GetBool() : false;
}

float PermanentVariableSet::GetFloat(const std::string& name) const
{
    const PermanentValue* value = Find(name, "Float");
    return value ? value->GetFloat() : 0.0f;
}

std::string PermanentVariableSet::GetString(const std::string& name) const
{
    const PermanentValue* value = Find(name, "String");
    return value ? value->GetString() : std::string();
}

ObjectWeakPointer<XmlElement> PermanentVariableSet::GetXml(const std::string& name) const
{
    const PermanentValue* value = Find(name, "XML");
    return value ? value->GetXml() : ObjectWeakPointer<XmlElement>();
}

PermanentVariableSet::Variables::iterator PermanentVariableSet::Define(const std::string& name,
                                                                       const PermanentValue& defaultValue)
{
    _variables[name] = defaultValue;
    auto i = _variables.find(name);
    ASSERT(i != _variables.end());
    return i;
}

// T picks the PermanentValue constructor and has to match the getter's return type. With "lives"
// missing and a default of 3, the call stores 3 and returns it; a later call with a default of 5
// still returns 3. A name already stored with another type fails the getter's assertion and is not
// redefined.
template <class T>
T PermanentVariableSet::GetOrDef(const std::string& name, const T& defaultValue, T (PermanentValue::*get)() const)
{
    auto i = _variables.find(name);
    if (i == _variables.end()) {
        i = Define(name, PermanentValue(defaultValue));
        ASSERT((i->second.*get)() == defaultValue);
    }
    return (i->second.*get)();
}

int PermanentVariableSet::GetIntOrDef(const std::string& name, int defaultValue)
{
    return GetOrDef(name, defaultValue, &PermanentValue::GetInt);
}

bool PermanentVariableSet::GetBoolOrDef(const std::string& name, bool defaultValue)
{
    return GetOrDef(name, defaultValue, &PermanentValue::GetBool);
}

float PermanentVariableSet::GetFloatOrDef(const std::string& name, float defaultValue)
{
    return GetOrDef(name, defaultValue, &PermanentValue::GetFloat);
}

std::string PermanentVariableSet::GetStringOrDef(const std::string& name, const std::string& defaultValue)
{
    return GetOrDef(name, defaultValue, &PermanentValue::GetString);
}

// Written out apart from GetOrDef because the default is an ObjectSmartPointer while GetXml
// returns an ObjectWeakPointer, so no single T fits both. A default that gets stored shares its
// tree with the caller.
ObjectWeakPointer<XmlElement> PermanentVariableSet::GetXmlOrDef(const std::string& name,
                                                                ObjectSmartPointer<XmlElement> defaultValue)
{
    auto i = _variables.find(name);
    if (i == _variables.end())
        i = Define(name, PermanentValue(defaultValue));
    return i->second.GetXml();
}

void PermanentVariableSet::Undef(const std::string& name)
{
    auto i = _variables.find(name);
    ASSERT(i != _variables.end());
    // Passing end() to erase is undefined behaviour, so the test is repeated in case the failed
    // assertion returns. Erasing destroys the value, which tells its listeners.
    if (i != _variables.end())
        _variables.erase(i);
}

// The name must already be defined: registrations live inside the value, so there is nowhere to
// keep one for a missing name.
void PermanentVariableSet::AddListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
{
    auto i = _variables.find(name);
    ASSERT(i != _variables.end());
    if (i != _variables.end())
        i->second.AddListener(UsingPointer<PermanentValueListener>(listener));
}

void PermanentVariableSet::RemoveListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
{
    auto i = _variables.find(name);
    ASSERT(i != _variables.end());
    if (i != _variables.end())
        i->second.RemoveListener(UsingPointer<PermanentValueListener>(listener));
}

void PermanentVariableSet::ReleaseListeners()
{
    // A told listener may register again during this loop, but must not undefine the entry being
    // visited, since the loop still has to step on from it.
    for (auto& entry : _variables)
        entry.second.ReleaseListeners();
}

void PermanentVariableSet::SetXmlValuesVisited()
{
    for (auto& entry : _variables)
        if (entry.second.GetType() == PermanentValue::XML_TYPE)
            entry.second.GetXml()->SetTreeVisited();
}

void PermanentVariableSet::LoadFromXml(ObjectWeakPointer<XmlElement> parent)
{
    for (ObjectWeakPointer<XmlElement> variableXml = parent->GetFirstChildElement(); variableXml != NULL;
         variableXml = variableXml->GetNextElement()) {
        // A file's element says where it stands, so that the file can be mended.
        ASSERT_TEXT(variableXml->GetName() == "Variable",
                    "variableXml->GetName() == \"Variable\"" + variableXml->Place());
        std::string variableName = variableXml->GetStringAttribute("name");
        // Catches a name repeated under the parent and also one the set held before the load, as
        // loading adds to the set without clearing it.
        ASSERT_TEXT(_variables.find(variableName) == _variables.end(),
                    "_variables.find(variableName) == _variables.end()" + variableXml->Place());
        // operator[] creates the INVALID_TYPE value that PermanentValue::LoadFromXml insists on;
        // the check above guarantees the entry is new.
        _variables[variableName].LoadFromXml(variableXml);
    }
}

void PermanentVariableSet::WriteToXml(ObjectWeakPointer<XmlElement> parent) const
{
    // The map is walked in name order, so equal sets write their variables in the same order,
    // whatever order they were set in.
    for (const auto& entry : _variables) {
        if (IsTemporaryName(entry.first))
            continue;
        ObjectSmartPointer<XmlElement> variableXml(new XmlElement("Variable"));
        variableXml->SetAttribute("name", entry.first);
        entry.second.WriteToXml(variableXml);
        parent->AddChildNode(variableXml);
    }
}
