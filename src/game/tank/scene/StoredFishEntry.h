#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// A stored fish ("FishControl") of a known kind, whose fields the game could
// not take as they stand, mended so that the fish stays: a control place of
// its own that is not a place of the scene is dropped, and a saved state that
// the fish could not be restored and drawn from (its size, state, study,
// place and way, each a number the game writes and within the limits it
// keeps) is dropped, and the fish let into the tank afresh. What was mended,
// in words; empty when the fish is sound as it stands.
std::string MendStoredFish(ObjectWeakPointer<XmlElement> fish);
