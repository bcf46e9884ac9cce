#pragma once
#include "game/core/UsingPointer.h"
#include "game/media/Texture.h"

#include <deque>

// Stand-in for the framework's smooth texture changer, which the cup row
// needs and which is being built beside this code: the same four calls, so
// the row can switch to it by name. A picture that cross-fades into each
// queued picture in turn over the change time.
class CupTextureFader {
public:
    CupTextureFader(UsingPointer<Texture> start, float changeTime);

    // The current picture, cross-faded with the first queued one while a change runs.
    void Draw(int x, int y);
    void Update(float dt);
    // Ignored for the picture shown (with nothing queued) or the last one queued.
    void ChangeTexture(UsingPointer<Texture> texture);

    // The picture shown alone or fading out, and its share of the blend.
    ObjectWeakPointer<Texture> GetCurrent() const { return _current.GetPointer(); }
    float GetCurrentShare() const { return _currentShare; }

private:
    UsingPointer<Texture> _current;
    std::deque<UsingPointer<Texture>> _next;
    float _speed;
    float _currentShare = 1.0f;
};
