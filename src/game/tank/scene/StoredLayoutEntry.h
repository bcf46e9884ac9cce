#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// An entry of a player's stored tank layout that the game cannot make is left
// out of the tank rather than ending the game: the store outlives the data it
// was written with (a kind of fish or decoration the shop no longer offers),
// and an older game wrote a fish being sold under its sale's name. What the
// game does not know of the entry, in words; empty when it knows all of it:
// the kind of control, and the template a fish or a decoration is made from.
std::string UnknownInStoredEntry(ObjectWeakPointer<XmlElement> entry);

// The entry as the log names it: its element and the attribute that names
// its fish or decoration, "<FishControl name="Fish3">".
std::string DescribeStoredEntry(ObjectWeakPointer<XmlElement> entry);
