#pragma once
#include "game/storage/store/CommonPermanentVariable.h"

// A variable object bound to a stored variable that must exist.
template <class Scope, class T>
class PermanentVariable : public CommonPermanentVariable<Scope, T> {
public:
    explicit PermanentVariable(const std::string& name) : CommonPermanentVariable<Scope, T>(name) {}

protected:
    T LoadStoredValue() override { return StoredVariableAccess<Scope, T>::Get(this->GetName()); }
    void StoreValue(const T& value) override { StoredVariableAccess<Scope, T>::Set(this->GetName(), value); }
};
