/*
 * Holds one value as a type tag beside a payload field for each type, and converts it to and from
 * an XML element. The constructors and LoadFromXml set the tag; the typed getters and WriteToXml
 * go by it. Listeners sit in a set of UsingPointer, so letting go of an entry is what notifies:
 * assignment, ReleaseListeners and the destructor work that way. A default-constructed value stays
 * INVALID_TYPE until it is loaded or assigned.
 */
#include "game/storage/store/PermanentValue.h"

#include "game/core/failure/Assert.h"

PermanentValue::PermanentValue() = default;

PermanentValue::PermanentValue(int value) : _int(value), _type(INT_TYPE) {}

// A string literal passed directly would pick this overload, because pointer to bool is a built-in
// conversion and beats the one to std::string. Pass a std::string to store text.
PermanentValue::PermanentValue(bool value) : _bool(value), _type(BOOL_TYPE) {}

PermanentValue::PermanentValue(float value) : _float(value), _type(FLOAT_TYPE) {}

PermanentValue::PermanentValue(const std::string& value) : _string(value), _type(STRING_TYPE) {}

PermanentValue::PermanentValue(ObjectSmartPointer<XmlElement> value)
{
    ASSERT(value != NULL);
    _xml = value;
    _type = XML_TYPE;
    // The tree is shared, so this call acts on the caller's own tree as well.
    _xml->SetTreeVisited();
}

// Leaves _listeners out, so the copy starts with an empty set. An XML copy shares the tree with
// the original instead of cloning it.
PermanentValue::PermanentValue(const PermanentValue& other) : _type(other._type)
{
    switch (_type) {
    case INT_TYPE: _int = other._int; break;
    case BOOL_TYPE: _bool = other._bool; break;
    case FLOAT_TYPE: _float = other._float; break;
    case STRING_TYPE: _string = other._string; break;
    case XML_TYPE: _xml = other._xml; break;
    case INVALID_TYPE: break;
    }
}

PermanentValue& PermanentValue::operator=(const PermanentValue& other)
{
    _int = other._int;
    _bool = other._bool;
    _float = other._float;
    _string = other._string;
    _xml = other._xml;
    _type = other._type;
    // Assigning a value to itself must keep its registrations: without this test the swap would
    // empty the set, and the line after it would copy that empty set back.
    if (this != &other) {
        // The old listeners are told only after the new payload and listener set
        // are in place, so whoever they ask sees the new value.
        std::set<UsingPointer<PermanentValueListener>> old;
        old.swap(_listeners);
        _listeners = other._listeners;
    }
    return *this;
}

// Runs while the members still exist, so a listener told here finds the payload in place.
PermanentValue::~PermanentValue() noexcept(false) { ReleaseListeners(); }

int PermanentValue::GetInt() const
{
    ASSERT(_type == INT_TYPE);
    return _int;
}

bool PermanentValue::GetBool() const
{
    ASSERT(_type == BOOL_TYPE);
    return _bool;
}

float PermanentValue::GetFloat() const
{
    ASSERT(_type == FLOAT_TYPE);
    return _float;
}

std::string PermanentValue::GetString() const
{
    ASSERT(_type == STRING_TYPE);
    return _string;
}

ObjectWeakPointer<XmlElement> PermanentValue::GetXml() const
{
    ASSERT(_type == XML_TYPE);
    return _xml;
}

void PermanentValue::AddListener(UsingPointer<PermanentValueListener> listener)
{
    ASSERT(_listeners.find(listener) == _listeners.end());
    _listeners.insert(listener);
}

void PermanentValue::RemoveListener(UsingPointer<PermanentValueListener> listener)
{
    ASSERT(_listeners.erase(listener) == 1);
}

void PermanentValue::ReleaseListeners()
{
    // Emptying the member first lets a listener register again from inside its notification: it
    // enters the new set, not the one being destroyed.
    std::set<UsingPointer<PermanentValueListener>> old;
    old.swap(_listeners);
}

void PermanentValue::LoadFromXml(ObjectWeakPointer<XmlElement> variableXml)
{
    // Only an INVALID_TYPE value can be filled. For example, type="int" value="3" sets _int to 3
    // and then the tag to INT_TYPE.
    ASSERT(_type == INVALID_TYPE);
    std::string type = variableXml->GetStringAttribute("type");
    if (type == "int") {
        _int = variableXml->GetIntAttribute("value");
        _type = INT_TYPE;
    } else if (type == "bool") {
        _bool = variableXml->GetBoolAttribute("value");
        _type = BOOL_TYPE;
    } else if (type == "float") {
        _float = variableXml->GetFloatAttribute("value");
        _type = FLOAT_TYPE;
    } else if (type == "string") {
        _string = variableXml->GetStringAttribute("value");
        _type = STRING_TYPE;
    } else if (type == "xml") {
        // A copy of a tree as read keeps naming the store's file and its
        // lines, for what reads numbers from it later.
        ObjectWeakPointer<XmlElement> tree = variableXml->GetFirstChildElement();
        _xml = tree != NULL ? tree->Clone().DynamicCast<XmlElement>() : ObjectSmartPointer<XmlElement>();
        if (_xml == NULL)
            _xml = ObjectSmartPointer<XmlElement>(new XmlElement(tree));
        _type = XML_TYPE;
    } else {
        ASSERT_TEXT(false, "the stored value <" + variableXml->NameRef() + "> has the type \"" + type +
                               "\", not \"int\", \"bool\", \"float\", \"string\" or \"xml\"" + variableXml->Place());
    }
}

void PermanentValue::WriteToXml(ObjectWeakPointer<XmlElement> variableXml) const
{
    switch (_type) {
    case INT_TYPE:
        variableXml->SetAttribute("type", "int");
        variableXml->SetIntAttribute("value", _int);
        break;
    case BOOL_TYPE:
        variableXml->SetAttribute("type", "bool");
        variableXml->SetBoolAttribute("value", _bool);
        break;
    case FLOAT_TYPE:
        variableXml->SetAttribute("type", "float");
        variableXml->SetFloatAttribute("value", _float);
        break;
    case STRING_TYPE:
        variableXml->SetAttribute("type", "string");
        variableXml->SetAttribute("value", _string);
        break;
    case XML_TYPE:
        variableXml->SetAttribute("type", "xml");
        // A tree goes in as a child element, without a "value" attribute, which is where
        // LoadFromXml looks for it. Copying it keeps the stored tree out of the written document.
        variableXml->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlElement(_xml)));
        break;
    case INVALID_TYPE: ASSERT(false); break;
    }
}
