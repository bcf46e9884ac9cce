#pragma once
#include "game/core/text/Int.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/store/Variable.h"

#include <string>

// An int variable seen as its decimal text, for texts that show numbers.
class IntImageVariable : public Variable<std::string> {
public:
    explicit IntImageVariable(ObjectSmartPointer<Variable<int>> variable) : _variable(variable) {}

    std::string GetValue() override { return IntToString(_variable->GetValue()); }
    bool IsChanged() override { return _variable->IsChanged(); }
    // A leading decimal number, as "%d" reads it; a text without one sets 0.
    void SetValue(const std::string& value) override
    {
        int number = 0;
        Int::Scan(value, number);
        _variable->SetValue(number);
    }

private:
    ObjectSmartPointer<Variable<int>> _variable;
};
