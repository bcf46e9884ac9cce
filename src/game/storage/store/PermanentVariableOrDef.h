#pragma once
#include "game/storage/store/CommonPermanentVariable.h"

// A variable object bound to a stored variable that is defined with the default
// when it is missing (so even IsChanged may define it).
template <class Scope, class T>
class PermanentVariableOrDef : public CommonPermanentVariable<Scope, T> {
public:
    PermanentVariableOrDef(const std::string& name, const T& defaultValue)
        : CommonPermanentVariable<Scope, T>(name), _defaultValue(defaultValue)
    {
    }

protected:
    T LoadStoredValue() override { return StoredVariableAccess<Scope, T>::GetOrDef(this->GetName(), _defaultValue); }
    void StoreValue(const T& value) override { StoredVariableAccess<Scope, T>::Set(this->GetName(), value); }

private:
    T _defaultValue;
};
