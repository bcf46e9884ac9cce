#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/store/PermanentValueListener.h"
#include "game/storage/store/Variable.h"
#include "game/storage/store/VariableScope.h"

#include <string>

// A variable object bound by name to a stored variable of its scope. It keeps the
// value it last read and stays registered with the stored value while that cache
// is valid; the store ends the registration on any set, undefinition or change of
// the active player, and only then does the object read the store again. So a
// current object answers GetValue and IsChanged without touching the store.
template <class Scope, class T>
class CommonPermanentVariable : public Variable<T>, public PermanentValueListener {
public:
    explicit CommonPermanentVariable(const std::string& name) : _name(name) {}

    ~CommonPermanentVariable() noexcept(false) override
    {
        if (_isCachedValueValid)
            StoredListenerAccess<Scope>::Remove(_name, Self());
        ASSERT(!_isCachedValueValid);
    }

    T GetValue() override
    {
        if (_isCachedValueValid)
            return _cachedValue;
        _cachedValue = LoadStoredValue();
        _wasValueRead = true;
        StoredListenerAccess<Scope>::Add(_name, Self());
        _isCachedValueValid = true;
        return _cachedValue;
    }

    bool IsChanged() override
    {
        if (_isCachedValueValid)
            return false;
        if (!_wasValueRead)
            return true;
        T value = LoadStoredValue();
        if (!(value == _cachedValue))
            return true;
        StoredListenerAccess<Scope>::Add(_name, Self());
        _isCachedValueValid = true;
        return false;
    }

    void SetValue(const T& value) override
    {
        if (_isCachedValueValid && value == _cachedValue)
            return;
        StoreValue(value);
        // Storing ended this object's own registration too.
        ASSERT(!_isCachedValueValid);
    }

    const std::string& GetName() const { return _name; }

protected:
    virtual T LoadStoredValue() = 0;
    virtual void StoreValue(const T& value) = 0;

    void OnValueChanged() override { _isCachedValueValid = false; }

private:
    ObjectWeakPointer<PermanentValueListener> Self() { return ObjectWeakPointer<PermanentValueListener>(this); }

    std::string _name;
    T _cachedValue{};
    bool _isCachedValueValid = false;
    bool _wasValueRead = false;
};
