#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// An entry of a player's stored tank layout that the game cannot make is left
// out of the tank rather than ending the game: the store outlives the data it
// was written with (a kind of fish or decoration the shop no longer offers),
// an older game wrote a fish being sold under its sale's name, and a damaged
// store may hold anything. What the game does not know of the entry, in
// words; empty when it knows all of it: the kind of control, and the template
// a fish or a decoration is made from.
std::string UnknownInStoredEntry(ObjectWeakPointer<XmlElement> entry);

// A kind of control a tank holds, as its stored layout names it: the element
// of the tank's clients. Any other element is left out of a stored layout
// unmade, since making a control of another kind inside a tank is not sound.
void AddStoredClientKind(const std::string& element);

// An entry of a known kind and template whose fields the game cannot take as
// they stand (missing, garbled, not a finite number, beyond the limits the
// game needs to make and draw it, off the floor of its tank) is mended in
// place so that what the player paid for stays: a decoration whose place is
// lost is set where the player sees and reaches it in the shop, a fish drops
// what it could not be restored from and is let into the tank afresh, a
// plant drops the parts it cannot make (StoredPlantEntry.h,
// StoredFishEntry.h). The tank is 1 to 3, or another number for a tank
// without a floor of its own. What was mended, in words; empty when the entry
// is sound as it stands.
std::string MendStoredEntry(ObjectWeakPointer<XmlElement> entry, int tank);

// The entry as the log names it: its element and the attribute that names
// its fish or decoration, "<FishControl name="Fish3">".
std::string DescribeStoredEntry(ObjectWeakPointer<XmlElement> entry);
