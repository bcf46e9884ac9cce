/*
 * Reads the layers in document order and, once all are filled, publishes them to the scripts.
 */
#include "game/controls/animation/LayerSet.h"

#include "game/controls/animation/wrap_LayeredAnimation.h"
#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

void LayerSet::Load(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT(xe != NULL);
    if (xe == NULL)
        return;
    _name = xe->GetStringAttribute("name");
    for (ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement("Layer"); child != NULL;
         child = child->GetNextElement("Layer")) {
        auto layer = std::make_shared<AnimLayer>();
        layer->name = child->GetStringAttribute("name");
        layer->Load(child);
        _layers.push_back(layer);
    }
    // Must follow the loop: the tables are filled from the layers present at this moment.
    PublishLayerSet(*this);
}

// Of two layers with one name this finds the earlier, while the published table keeps the later.
std::shared_ptr<AnimLayer> LayerSet::getLayer(const std::string& layerName) const
{
    for (const std::shared_ptr<AnimLayer>& layer : _layers)
        if (layer->name == layerName)
            return layer;
    return nullptr;
}
