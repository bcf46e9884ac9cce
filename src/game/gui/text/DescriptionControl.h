#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/motion/SplineChangers.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"

#include <string>

// The shop's information panel: a panel picture stretched to the size the
// XML gives, a divider and a row of five rating stars, with its children on
// top. "show" fades it in, "hide" fades it out from the opacity it has
// reached, "fast" ends the running fade at once.
class DescriptionControl : public FixedChildrenListControl, public MessageReceiver {
public:
    static constexpr int INVISIBLE_STATE = 0;
    static constexpr int SHOWING_STATE = 1;
    static constexpr int VISIBLE_STATE = 2;
    static constexpr int HIDING_STATE = 3;

    DescriptionControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;
    void ReceiveMessage(const std::string& message) override;

    int GetState() const { return _state; }
    // The panel's opacity in this frame; 0 while invisible.
    float GetOpacity() const;
    FPoint GetMeshPoint(int i, int j) { return _mesh->GetPoint(i, j); }
    // The stretched panel's size: its children's texts belong inside it.
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }

private:
    void StretchMesh();
    void StartFade(float time);
    void DrawStars(Point origin);

    UsingPointer<Texture> _infoLineTexture;
    int _lineY;
    ObjectSmartPointer<TextureMesh> _mesh;
    UsingPointer<Texture> _starTexture;
    UsingPointer<Texture> _emptyStarTexture;
    AlphaChanger _alphaChanger;
    int _height;
    int _width;
    int _state = INVISIBLE_STATE;
    int _starsAmount;
    int _starsY;
    int _starsInterval;
    float _showTime;
    float _hideTime;
    ObjectSmartPointer<FlarePosition> _flare;
    float _hideAlpha = 1.0f;
};
