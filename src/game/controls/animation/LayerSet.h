#pragma once
#include "game/controls/animation/AnimLayer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <memory>
#include <string>
#include <vector>

class XmlElement;

// The named layers of a layered animation, in drawing order. Loading also
// hands them to the scripts: the global named after the set holds a table per
// layer name, whose "layer" entry is the layer and whose other entries are its
// objects by name.
class LayerSet {
public:
    // Reads the "LayerSet" element and publishes the set; the set starts empty.
    void Load(ObjectWeakPointer<XmlElement> xe);

    // The first layer of that name, or none.
    std::shared_ptr<AnimLayer> getLayer(const std::string& layerName) const;
    const std::string& GetName() const { return _name; }
    const std::vector<std::shared_ptr<AnimLayer>>& GetLayers() const { return _layers; }

private:
    std::string _name;
    std::vector<std::shared_ptr<AnimLayer>> _layers;
};
