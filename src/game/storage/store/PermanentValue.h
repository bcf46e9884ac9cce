#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/storage/store/PermanentValueListener.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cstdint>
#include <set>
#include <string>

// One typed stored value with the listeners that currently watch it. Only the
// payload that matches the type is meaningful. Listeners are held, never called:
// a listener learns of a change when its registration (its use) ends.
class PermanentValue {
public:
    enum Type : std::int32_t {
        INT_TYPE = 0,
        BOOL_TYPE = 1,
        FLOAT_TYPE = 2,
        STRING_TYPE = 3,
        INVALID_TYPE = 4,
        XML_TYPE = 5,
    };

    PermanentValue();
    explicit PermanentValue(int value);
    explicit PermanentValue(bool value);
    explicit PermanentValue(float value);
    explicit PermanentValue(const std::string& value);
    // Shares the caller's tree.
    explicit PermanentValue(ObjectSmartPointer<XmlElement> value);
    // The copy has no listeners.
    PermanentValue(const PermanentValue& other);
    // Takes the other's payload and listeners; every listener this value had is told.
    PermanentValue& operator=(const PermanentValue& other);
    ~PermanentValue() noexcept(false);

    Type GetType() const { return _type; }
    int GetInt() const;
    bool GetBool() const;
    float GetFloat() const;
    std::string GetString() const;
    ObjectWeakPointer<XmlElement> GetXml() const;

    void AddListener(UsingPointer<PermanentValueListener> listener);
    void RemoveListener(UsingPointer<PermanentValueListener> listener);
    // Ends every registration with this value; each listener is told once.
    void ReleaseListeners();
    std::size_t GetListenerCount() const { return _listeners.size(); }

    // Fills a fresh value from a "Variable" element.
    void LoadFromXml(ObjectWeakPointer<XmlElement> variableXml);
    // Writes "type" and "value" (or the tree's copy) into a "Variable" element.
    void WriteToXml(ObjectWeakPointer<XmlElement> variableXml) const;

private:
    int _int = 0;
    bool _bool = false;
    float _float = 0.0f;
    std::string _string;
    ObjectSmartPointer<XmlElement> _xml;
    Type _type = INVALID_TYPE;
    std::set<UsingPointer<PermanentValueListener>> _listeners;
};
