#pragma once
#include "game/tank/fish/FishPoint.h"

// The times, distances and pace a fish and its followers share: a follower
// that drifted from its leader's numbers would leave its school.
namespace fishtimes {

// A released fish drops in from above the screen for this long, and its first
// command ("buy") lasts this long.
constexpr float RELEASE_FADE = 0.75f;
constexpr float RELEASE_COMMAND_TIME = 2.0f;
// How fast the landing net carries a sold fish off (pixels per share of the sale's timer).
constexpr float CARRY_OFF_SPEED = 1400.0f;

// Fish far back swim slower: below this depth a step is scaled by depth / 2 + SLOW_BASE.
constexpr float SLOW_DEPTH = 0.5f;
constexpr float SLOW_BASE = 0.75f;
// A study segment this far covered counts as arrived.
constexpr float ARRIVED = 0.95f;
// Points closer than this in x count as the same place.
constexpr float SAME_X = 1.0f;

// How far in front of a studied point the fish's mouth stops.
constexpr float STUDY_DISTANCE = 70.0f;
// The wait when there is nothing to swim around.
constexpr float NO_TARGET_TIME = 2.0f;
// The wait after asking for a school.
constexpr float SCHOOL_TIME = 1.0f;
// Looking at the resting cursor lasts LOOK_MIN plus up to LOOK_SPAN seconds.
constexpr float LOOK_MIN = 12.0f;
constexpr float LOOK_SPAN = 3.0f;
// A sale and a purchase take this long.
constexpr float SELL_TIME = 4.0f;
constexpr float BUY_TIME = 2.0f;
// A startled fish darts this far and arrives in this time.
constexpr float FLEE_DISTANCE = 100.0f;
constexpr float FLEE_ARRIVAL = 0.5f;

// Headings are in degrees: 0 up, 90 right.
constexpr float QUARTER_TURN = 90.0f;
constexpr float HALF_TURN = 180.0f;
constexpr float THREE_QUARTERS = 270.0f;
constexpr float FULL_TURN = 360.0f;

// Pictures and distances shrink with depth alike: BACK_SCALE at the back,
// BACK_SCALE + DEPTH_SCALE at the front.
constexpr float BACK_SCALE = 0.6f;
constexpr float DEPTH_SCALE = 0.4f;
// The slot nearest the viewer.
constexpr int FRONT_SLOT = FishPoint::MAX_SLOT - 1;

// The pill's tint fades in (and later out) this long.
constexpr float PILL_FADE = 0.5f;

} // namespace fishtimes
