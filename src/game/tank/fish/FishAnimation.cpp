/*
 * Loads a fish's swim and turn animations from XML attributes and returns the frame for a given
 * phase. SetAnimation picks an animation by name and GetFrame reads from that choice, which starts
 * as the plain side swim. A rejected name leaves both _current and _currentName unchanged.
 */
#include "game/tank/fish/FishAnimation.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

const char* const SIDE_SWIM = "side_swim";
const char* const SIDE_SWIM_PREFIX = "side_swim_";
const char* const FRONT_TURN = "front_turn";
const char* const BACK_TURN = "back_turn";

} // namespace

FishAnimation::FishAnimation(ObjectWeakPointer<XmlElement> animations)
{
    ResourceManager& resources = GetResourceManager();
    _sideSwims.push_back(resources.GetUsingAnimation(animations->GetStringAttribute("side")));
    // Numbering must have no gaps: with "side_1" and "side_3" but no "side_2", the loop stops
    // after "side_1". The plain "side" has index 0, so "side_swim_2" selects the attribute
    // "side_2".
    for (int n = 1;; ++n) {
        std::string attribute = "side_" + std::to_string(n);
        if (animations->GetAttribute(attribute) == NULL)
            break;
        _sideSwims.push_back(resources.GetUsingAnimation(animations->GetStringAttribute(attribute)));
    }
    _frontTurn = resources.GetUsingAnimation(animations->GetStringAttribute("front"));
    _backTurn = resources.GetUsingAnimation(animations->GetStringAttribute("back"));
    _current = _sideSwims.front().GetPointer();
    _currentName = SIDE_SWIM;
}

void FishAnimation::SetAnimation(const std::string& name)
{
    if (name == SIDE_SWIM) {
        _current = _sideSwims.front().GetPointer();
    } else if (name.compare(0, std::string(SIDE_SWIM_PREFIX).size(), SIDE_SWIM_PREFIX) == 0) {
        std::string number = name.substr(std::string(SIDE_SWIM_PREFIX).size());
        char* end = nullptr;
        long n = std::strtol(number.c_str(), &end, 10);
        // The empty case needs its own test because strtol reads it as 0 and stops at the
        // terminator, as after a good number. The test on end rejects trailing text such as "2x".
        bool valid = !number.empty() && *end == '\0' && n >= 0 && n < GetSideSwimCount();
        ASSERT_TEXT(valid, "the fish has no side swim animation \"" + name + "\"");
        if (!valid)
            return;
        _current = _sideSwims[n].GetPointer();
    } else if (name == FRONT_TURN) {
        _current = _frontTurn.GetPointer();
    } else if (name == BACK_TURN) {
        _current = _backTurn.GetPointer();
    } else {
        ASSERT_TEXT(false, "the fish has no animation \"" + name + "\"");
        return;
    }
    _currentName = name;
}

ObjectWeakPointer<Texture> FishAnimation::GetFrame(float phase) const
{
    // The result is null for an animation without frames, so callers must be ready for that.
    if (_current == NULL || _current->GetFramesCount() == 0)
        return ObjectWeakPointer<Texture>();
    // Keeps the fractional part, so the phase may grow without limit or be negative: 2.25 becomes
    // 0.25 and -0.25 becomes 0.75. With 8 frames these pick frames 2 and 6.
    phase -= std::floor(phase);
    int count = _current->GetFramesCount();
    int index = static_cast<int>(count * phase);
    // A phase a hair below 1 can round up to the count.
    if (index >= count)
        index = count - 1;
    // The fish holds the animation in use, so the frame outlives this call's use.
    return _current->GetFrame(index).GetPointer();
}
