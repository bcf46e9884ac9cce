#pragma once
#include "game/core/geometry/Point.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// A bought decoration as the layout keeps it ("InsertWaterPlantControl", of a
// known item), mended so that it stays: a place that is missing, no whole
// number, beyond the scene or off the floor of its tank (1 to 3; a tank
// without a floor keeps what lies within the scene) is set in sight
// (PlaceInSight), and a garbled "mirror" is dropped. What was mended, in
// words; empty when the decoration is sound as it stands.
std::string MendStoredDecoration(ObjectWeakPointer<XmlElement> decoration, int tank);

// A water plant the layout holds whole ("ExtendedWaterPlantControl"), as the
// stocking of a tank copies a background's floor decorations into it, every
// field its making reads mended so that it stays: a garbled flag is dropped,
// a plant being placed by the mouse is set down, a ground line, shop item or
// icon it cannot take is dropped (an icon the shop item's template has takes
// its place), the mark of a place it may not stand is set at its foot, a
// fear area it cannot take is dropped (a negative spread is made none), a
// layer it cannot make or draw is left out, and a place it cannot take is set
// in sight; a plant the player may move must stand on the floor of its tank.
std::string MendStoredPlant(ObjectWeakPointer<XmlElement> plant, int tank);

// Where a decoration whose stored place cannot be taken is set down, so that
// the player sees it in the shop and can take it up: across the floor at its
// middle; in depth halfway between the front-most floor row at which the
// shop's game panel leaves the whole picture in sight (the picture's foot, its
// ground line below the floor point, clear of the panel's top) and the back
// of the floor there. A ground line too deep for that band sets it at the back.
Point PlaceInSight(int tank, int groundLine);
