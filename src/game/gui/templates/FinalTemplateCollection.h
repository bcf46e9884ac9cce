#pragma once
#include "game/gui/templates/CommonTemplateCollection.h"

#include <list>

// Makes the definitions of a filled collection, once, or once per "changes"
// of its "foreach", and keeps them for as long as it lives.
class FinalTemplateCollection : public CommonTemplateCollection {
public:
    explicit FinalTemplateCollection(ObjectWeakPointer<XmlElement> xe);
    ~FinalTemplateCollection() noexcept(false) override;

private:
    void CreateDefinitions(ObjectWeakPointer<XmlElement> collection);

    std::list<ObjectSmartPointer<Definition>> _definitions;
};
