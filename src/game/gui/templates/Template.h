#pragma once
#include "game/gui/factory/Definition.h"

#include <string>

// Registers one named template for as long as it lives.
class Template : public Definition {
public:
    explicit Template(ObjectWeakPointer<XmlElement> xe);
    ~Template() noexcept(false) override;

private:
    std::string _templateName;
};
