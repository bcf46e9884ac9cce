#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// The layers of a water plant the layout holds whole ("layers" and
// "mirrored"), each of a known kind, on a picture the resources hold (an
// effect the library holds), with every number its kind reads a number and
// within the limits the plant needs to bend, swing, flare, fade and draw it.
// A layer that is not is left out, and named in the words returned; empty
// when every layer is sound.
std::string MendStoredPlantLayers(ObjectWeakPointer<XmlElement> plant);
