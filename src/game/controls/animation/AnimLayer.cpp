/*
 * Builds a layer's objects from XML and passes drawing and time on to them. Load turns each child
 * element into a LayerObject of the matching kind and keeps it in document order, which is also
 * the order of drawing, of updating and of the search by name.
 */
#include "game/controls/animation/AnimLayer.h"

#include "game/controls/animation/LoEffect.h"
#include "game/controls/animation/LoTexture.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Element names are matched exactly, case included.
std::shared_ptr<LayerObject> CreateObject(ObjectWeakPointer<XmlElement> xe)
{
    const std::string& kind = xe->NameRef();
    if (kind == "Texture")
        return std::make_shared<LoTexture>(xe);
    if (kind == "Effect")
        return std::make_shared<LoEffect>(xe);
    ASSERT_TEXT(false, "a layer holds the element <" + kind + ">, neither <Texture> nor <Effect>");
    return nullptr;
}

} // namespace

void AnimLayer::Load(ObjectWeakPointer<XmlElement> xe)
{
    for (ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        std::string objectName = child->GetStringAttribute("name");
        std::shared_ptr<LayerObject> object = CreateObject(child);
        // If the failed assertion in CreateObject returns, the element of unknown kind is left out
        // and its siblings still load.
        if (!object)
            continue;
        object->name = objectName;
        _objects.push_back(object);
    }
}

void AnimLayer::Draw()
{
    if (!isVisible)
        return;
    RenderDevice& device = GetRenderDevice();
    for (const std::shared_ptr<LayerObject>& object : _objects) {
        device.PushMatrix();
        // Translating before scaling keeps the offset unscaled: with x 100 and scale 2, an object
        // at 10 lands at 100 + 2 * 10 = 120.
        device.Translate(x, y, 0);
        device.ScaleUniform(scale);
        if (object->isVisible)
            object->Draw();
        device.PopMatrix();
    }
}

void AnimLayer::Update(float dt)
{
    for (const std::shared_ptr<LayerObject>& object : _objects)
        object->Update(dt);
}

std::shared_ptr<LayerObject> AnimLayer::getObject(const std::string& objectName) const
{
    for (const std::shared_ptr<LayerObject>& object : _objects)
        if (object->name == objectName)
            return object;
    return nullptr;
}
