#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/Texture.h"

#include <vector>

// A row of pictures that light up one after another and then all go dark
// again, but only while the control stands at its "active" screen position.
class CupAnimationControl : public MouseTransparentControl {
public:
    CupAnimationControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    // The number of lit pictures.
    int GetState() const { return _state; }

private:
    struct Frame {
        Point _offset;
        UsingPointer<Texture> _normal;
        UsingPointer<Texture> _active;
        ObjectSmartPointer<SmoothTextureChanger> _changer;
    };

    float _stateChangeTime;
    Point _activeScreenPos;
    std::vector<Frame> _frames;
    float _time = 0;
    int _state = 0;
};
