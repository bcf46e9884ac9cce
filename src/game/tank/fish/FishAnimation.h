#pragma once
#include "game/media/animations/Animation.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"

#include <string>
#include <vector>

class Texture;
class XmlElement;

// The pictures of a tank fish: side swims (the first plain, the others
// variants that a path plays at its start and end), a turn towards the viewer
// and one away from it. Frames of a swim follow the distance covered, frames of
// a turn the turn's progress; this class only answers the frame of a phase.
class FishAnimation {
public:
    // The "animations" element of the fish template: side, side_1, side_2, ...,
    // front and back, each an animation id of the resource manager.
    explicit FishAnimation(ObjectWeakPointer<XmlElement> animations);

    // "side_swim", "side_swim_" + N, "front_turn" or "back_turn"; any other
    // name (or a side swim that does not exist) fails the check "false".
    void SetAnimation(const std::string& name);
    // The frame of the current animation at the phase, wrapped into [0, 1).
    ObjectWeakPointer<Texture> GetFrame(float phase) const;
    int GetSideSwimCount() const { return static_cast<int>(_sideSwims.size()); }
    const std::string& GetAnimationName() const { return _currentName; }

private:
    UsingPointer<Animation> _frontTurn;
    UsingPointer<Animation> _backTurn;
    std::vector<UsingPointer<Animation>> _sideSwims;
    ObjectWeakPointer<Animation> _current;
    std::string _currentName;
};
