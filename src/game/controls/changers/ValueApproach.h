#pragma once
#include "game/core/failure/Assert.h"

// The changers' one rule: a value moves towards its destination by a step
// and stops on it, never beyond.
namespace ValueApproach {

// True when the value changed. A value that is neither below, above nor equal
// to its destination is not a number: the check reports the changer's own
// equality text.
inline bool Step(float& value, float destination, float step, const char* equalityText)
{
    if (value < destination) {
        value = value + step < destination ? value + step : destination;
        return true;
    }
    if (value > destination) {
        value = value - step > destination ? value - step : destination;
        return true;
    }
    ASSERT_TEXT(value == destination, equalityText);
    return false;
}

} // namespace ValueApproach
