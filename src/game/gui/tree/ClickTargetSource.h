#pragma once
#include "game/core/geometry/Point.h"

#include <functional>
#include <string>

// A control that draws places taking a press itself rather than as child
// controls (buttons of its own, the items of a scene). It names them for
// walks that press everything a player can press: each by a name unique
// within the control and whether a scene point (as the mouse gives it) lies
// on it; only those a press would reach in this frame.
class ClickTargetSource {
public:
    using Visit = std::function<void(const std::string& name, const std::function<bool(Point)>& isOn)>;

    virtual ~ClickTargetSource() noexcept(false) {}
    virtual void ForEachClickTarget(const Visit& visit) = 0;
};
