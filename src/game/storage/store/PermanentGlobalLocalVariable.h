#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/store/Variable.h"

#include <string>

// One setting kept both globally and for the active player, and kept equal: a
// player without the variable takes the global value; a player whose value
// differs brings the global value to his own.
template <class T>
class PermanentGlobalLocalVariable : public Variable<T> {
public:
    explicit PermanentGlobalLocalVariable(const std::string& name)
        : _name(name), _globalVariable(new PermanentVariable<Global, T>(name)),
          _localVariable(new PermanentVariable<Local, T>(name))
    {
    }
    // A setting the store may lack: the first reading defines it globally
    // with the default.
    PermanentGlobalLocalVariable(const std::string& name, const T& defaultValue)
        : _name(name), _globalVariable(new PermanentVariableOrDef<Global, T>(name, defaultValue)),
          _localVariable(new PermanentVariable<Local, T>(name))
    {
    }

    bool IsChanged() override { return _globalVariable->IsChanged() || _localVariable->IsChanged(); }

    T GetValue() override
    {
        if (!IsChanged())
            return _localVariable->GetValue();
        T globalValue = _globalVariable->GetValue();
        T localValue = BindLocal(globalValue);
        if (localValue == globalValue)
            return localValue;
        // The player's value wins.
        _globalVariable->SetValue(localValue);
        globalValue = _globalVariable->GetValue();
        localValue = BindLocal(globalValue);
        ASSERT(localValue == globalValue);
        return localValue;
    }

    void SetValue(const T& value) override
    {
        _localVariable->SetValue(value);
        _globalVariable->SetValue(value);
    }

private:
    T BindLocal(const T& defaultValue)
    {
        _localVariable = ObjectSmartPointer<CommonPermanentVariable<Local, T>>(
            new PermanentVariableOrDef<Local, T>(_name, defaultValue));
        return _localVariable->GetValue();
    }

    std::string _name;
    ObjectSmartPointer<CommonPermanentVariable<Global, T>> _globalVariable;
    ObjectSmartPointer<CommonPermanentVariable<Local, T>> _localVariable;
};
