#pragma once
#include "game/controls/animation/LayerObject.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <memory>
#include <string>
#include <vector>

class XmlElement;

// A named group of objects of a layered animation, moved and scaled as one:
// the scale acts about the layer's origin, the offset is not scaled. Hidden,
// it draws nothing but its objects still move on. Shared with the script.
class AnimLayer {
public:
    static constexpr float DEFAULT_SCALE = 1.0f;

    // Creates an object for every child of the "Layer" element, in order.
    void Load(ObjectWeakPointer<XmlElement> xe);
    void Draw();
    void Update(float dt);

    // The first object of that name, or none.
    std::shared_ptr<LayerObject> getObject(const std::string& objectName) const;
    const std::vector<std::shared_ptr<LayerObject>>& GetObjects() const { return _objects; }

    std::string name;
    bool isVisible = true;
    // The layer's offset.
    float x = 0;
    float y = 0;
    float scale = DEFAULT_SCALE;

private:
    std::vector<std::shared_ptr<LayerObject>> _objects;
};
