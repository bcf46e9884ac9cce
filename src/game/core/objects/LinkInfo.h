#pragma once
#include "game/core/objects/Poolable.h"

#include <cstdint>

// The link counts of one object. It outlives the object while weak links remain.
struct LinkInfo : public Poolable {
    // Hard links; -1 once the object is gone while weak links remain.
    std::int32_t _hardLinkCount = 0;
    // Weak links, including the one of every using link. Never negative.
    std::int32_t _weakLinkCount = 0;
};
