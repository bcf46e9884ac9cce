#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/media/textures/Texture.h"

#include <string>

// One of the ten items of a collector level: a dim number on the next bubble
// until the item is collected, then the done bubble with a pop and a full
// number.
class CollectorBubble : public Interface {
public:
    explicit CollectorBubble(int index);
    ~CollectorBubble() noexcept(false) override {}

    void MakeDone();
    void Update(float dt);
    void Draw();

    bool IsDone() const { return _isDone; }
    FPoint GetPos() const { return _pos; }

private:
    int _index;
    FPoint _pos;
    UsingPointer<Texture> _doneTexture;
    UsingPointer<Texture> _nextTexture;
    ObjectSmartPointer<SmoothTextureChanger> _changer;
    float _scale;
    bool _isDone = false;
    float _time;
    float _doneTime = 0;
    float _dimAlpha;
    std::string _numberFont;
};
