#pragma once
#include "game/gui/templates/CommonTemplateCollection.h"

#include <string>

// Registers a filled collection under a name, for other collections to start
// from; makes no definitions itself.
class AbstractTemplateCollection : public CommonTemplateCollection {
public:
    explicit AbstractTemplateCollection(ObjectWeakPointer<XmlElement> xe);
    ~AbstractTemplateCollection() noexcept(false) override;

private:
    std::string _collectionName;
};
