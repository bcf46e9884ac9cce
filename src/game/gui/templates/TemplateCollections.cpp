/*
 * Turns collections of definitions into registered XML or into live definitions. The common
 * constructor prepares the "base" tree with its "changes"; the abstract collection then registers
 * that tree for others to start from, while the final one walks its children and creates what they
 * describe. A collection named by a "base" must therefore be registered before the collection that
 * uses it is built.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/factory/DefinitionFactory.h"
#include "game/gui/templates/AbstractTemplateCollection.h"
#include "game/gui/templates/FinalTemplateCollection.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

CommonTemplateCollection::CommonTemplateCollection(ObjectWeakPointer<XmlElement> xe) : Definition(xe)
{
    ObjectWeakPointer<XmlElement> base = xe->GetFirstChildElement("base");
    ASSERT(base != NULL);
    if (base == NULL)
        return;
    if (base->HasAttribute("collectionName")) {
        ObjectSmartPointer<XmlElement> baseXml =
            TemplateLib::TryGetTemplate(base->GetStringAttribute("collectionName"), true);
        // An abstract collection registers its whole "base" element, so a different root means the
        // name belongs to an ordinary template.
        ASSERT(baseXml->GetName() == "base");
        _collectionXml = baseXml;
    } else {
        _collectionXml = ObjectSmartPointer<XmlElement>(new XmlElement(base));
    }
    TemplateLib::ApplyChanges(_collectionXml, xe->GetFirstChildElement("changes"));
    ASSERT(_collectionXml != NULL);
}

AbstractTemplateCollection::AbstractTemplateCollection(ObjectWeakPointer<XmlElement> xe)
    : CommonTemplateCollection(xe), _collectionName(xe->GetStringAttribute("collectionName"))
{
    TemplateLib::RegisterTemplate(_collectionName, _collectionXml);
}

AbstractTemplateCollection::~AbstractTemplateCollection() noexcept(false)
{
    TemplateLib::UnregisterTemplate(_collectionName);
    _collectionXml = ObjectSmartPointer<XmlElement>();
}

FinalTemplateCollection::FinalTemplateCollection(ObjectWeakPointer<XmlElement> xe) : CommonTemplateCollection(xe)
{
    ObjectWeakPointer<XmlElement> foreach = xe->GetFirstChildElement("foreach");
    if (foreach == NULL) {
        CreateDefinitions(_collectionXml);
        return;
    }
    for (ObjectWeakPointer<XmlElement> changesXml = foreach->GetFirstChildElement(); changesXml != NULL;
         changesXml = changesXml->GetNextElement()) {
        ASSERT(changesXml->GetName() == "changes");
        // Each round starts from a fresh copy, so the changes of one do not carry over into the
        // next. Two "changes" over a collection of three templates make six definitions.
        ObjectSmartPointer<XmlElement> copy(new XmlElement(_collectionXml));
        TemplateLib::ApplyChanges(copy, changesXml);
        CreateDefinitions(copy);
    }
}

FinalTemplateCollection::~FinalTemplateCollection() noexcept(false)
{
    // Releases the definitions one by one in the order they were made, before the collection's own
    // XML is let go.
    while (!_definitions.empty())
        _definitions.pop_front();
    _collectionXml = ObjectSmartPointer<XmlElement>();
}

void FinalTemplateCollection::CreateDefinitions(ObjectWeakPointer<XmlElement> collection)
{
    ObjectWeakPointer<XmlElement> childXml = collection->GetFirstChildElement();
    ASSERT(childXml != NULL);
    // Children are handled in document order, so a template registered by an earlier child is
    // there for a later one to build on.
    for (; childXml != NULL; childXml = childXml->GetNextElement()) {
        const std::string& name = childXml->NameRef();
        if (name == "Template" || name == "FinalTemplateCollection" || name == "AbstractTemplateCollection") {
            _definitions.push_back(CreateDefinition(childXml));
        } else if (name == "Resources") {
            // Resources are loaded straight away and leave nothing in _definitions, so their
            // parameters must all be filled in by this point.
            TemplateLib::CheckFullyInstantiated(childXml);
            GetResourceManager().LoadResources(childXml);
        } else {
            ASSERT_TEXT(false, "the <" + collection->NameRef() + "> holds the element <" + name +
                                   ">, not <Template>, <FinalTemplateCollection>, <AbstractTemplateCollection> or "
                                   "<Resources>");
        }
    }
}
