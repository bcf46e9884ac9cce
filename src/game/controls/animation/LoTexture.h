#pragma once
#include "game/controls/animation/LayerObject.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/media/textures/OwnedPictures.h"
#include "game/media/textures/RectangleTexture.h"

class XmlElement;

// A picture on a layer, drawn scaled, turned about its pivot and mirrored on
// command ("WrapH", "WrapV"; nothing clears them). Starts with the picture's
// lower-left corner at the layer's origin.
class LoTexture : public LayerObject {
public:
    explicit LoTexture(ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Do(const std::string& command) override;

    ObjectWeakPointer<RectangleTexture> GetTexture() const { return _texture; }
    bool IsWrappedV() const { return _wrapV; }

private:
    // A picture loaded from a file is the object's own: its device texture
    // goes back when the object goes.
    OwnedPictures _ownPicture;
    // A resource picture is shared with its other users; none leaves the
    // object with nothing to draw.
    ObjectSmartPointer<RectangleTexture> _texture;
    bool _wrapH = false;
    bool _wrapV = false;
};
