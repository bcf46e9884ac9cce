#pragma once
// The talking head's face: its pictures by index, the iris path, and the timing
// of its idle animation and of its reactions to the pointer. Only the head's
// own files include this.
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/particles/ParticleParameter.h"
#include "game/media/textures/Texture.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace headface {

inline constexpr float BROW_CHANGE_TIME = 0.1428571f;
inline constexpr float LIPS_CHANGE_TIME = 0.125f;
inline constexpr float LID_CHANGE_TIME = 0.1428571f;
inline constexpr std::size_t EYE_PICTURES = 3;
// Lid pictures: half closed, wide open, and the neutral one of speaking.
inline constexpr int LID_WIDE = 0;
inline constexpr int LID_HALF = 1;
inline constexpr int LID_SPEAKING = 2;
inline constexpr int LIPS_REST = 0;
inline constexpr int LIPS_SMIRK = 1;
inline constexpr int LIPS_SMILE = 2;
inline constexpr int BROW_NEUTRAL = 0;
inline constexpr int BROW_RAISED = 1;

// The iris moves along a path from lower left through the rest point to upper right.
inline const FPoint IRIS_LOW_KEY(-2.3f, -0.9f);
inline const FPoint IRIS_REST_KEY(0.0f, 0.0f);
inline const FPoint IRIS_HIGH_KEY(2.7f, 1.1f);
inline constexpr float IRIS_REST = 0.5f;

// The idle animation's timing, in seconds.
inline constexpr float BLINK_TIME = 0.15f;
inline constexpr float LONG_BLINK_MIN_GAP = 8.0f;
inline constexpr float BLINK_PERCENT = 80.0f;
inline constexpr int SERIES_REOPENINGS = 3;
inline constexpr float EVENT_PAUSE_MIN = 3.0f;
inline constexpr float EVENT_PAUSE_MAX = 7.0f;
inline constexpr float LID_CHANGE_CLOCK = 15.0f;
inline constexpr float LID_CHANGE_PERCENT = 99.9f;
inline constexpr float LONG_BLINK_LID_PERCENT = 50.0f;
inline constexpr float BROW_RAISE_TIME = 4.0f;
inline constexpr float GLANCE_DOWN_TIME = 2.5f;
inline constexpr float GLANCE_UP_TIME = 2.8f;
inline constexpr float EXPRESSION_PERCENT = 10.0f;
inline constexpr float SMIRK_MIN = 5.0f;
inline constexpr float SMIRK_MAX = 12.0f;
inline constexpr float SMILE_MAX = 15.0f;
inline constexpr float SWEEP_SPEED = 1.1f;
// The reaction lock counts down while the face idles and starts again from 0 here.
inline constexpr float REACTION_LOCK_FLOOR = -1100.0f;

// Reactions to the pointer.
inline const Point FACE_CENTRE(80, 50);
inline constexpr double REACTION_DISTANCE = 80.0;
inline constexpr float REACTION_LOCK_MIN = 2.5f;
inline constexpr float REACTION_LOCK_MAX = 3.0f;
inline constexpr float REACTION_EXPRESSION_TIME = 3.0f;
inline constexpr float SWEEP_IRIS_SPEED = 1.5f;

// Math::Random of the game's formulas: [lo, hi - 0.001].
inline float Random(float lo, float hi) { return RandomInRange(lo, hi); }

// The idle animation names fixed pictures of each set; a head with fewer
// pictures shows its last one in their place instead of reading past the set.
inline const UsingPointer<Texture>& Picture(const std::vector<UsingPointer<Texture>>& set, int index)
{
    std::size_t last = set.size() - 1;
    return set[std::min(static_cast<std::size_t>(std::max(index, 0)), last)];
}

} // namespace headface
