#pragma once
#include "game/core/containers/DynamicArray.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <string>

class Texture;
class XmlElement;

// Frames packed into one picture, listed in a frame list file beside it: the
// picture's path with ".xml" for its extension. Each frame is a piece of the
// picture placed inside its whole frame, the rest transparent.
class PackedFrames {
public:
    // perFrameSize: every frame names its own whole size and the path under
    // which it is published; otherwise the root gives one size for all and
    // the list must hold exactly count frames.
    static void Read(ObjectWeakPointer<XmlElement> xe, bool perFrameSize, ObjectSmartPointer<Texture>& texture,
                     DynamicArray<ObjectSmartPointer<Texture>>& frames);
};
