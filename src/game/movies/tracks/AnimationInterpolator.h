#pragma once
#include "game/movies/tracks/ObjectInterpolator.h"

// The tracks of a frame animation, with its playing speed in frames per second.
class AnimationInterpolator : public ObjectInterpolator {
public:
    AnimationInterpolator(ObjectWeakPointer<XmlElement> element, ObjectWeakPointer<MoviePlayerObject> parent,
                          int frameCount)
        : ObjectInterpolator(element, parent, frameCount)
    {
        ReadTrack(_fps, element, "fps", frameCount);
    }

    const MovieKeyTrack& Fps() const { return _fps; }

private:
    MovieKeyTrack _fps;
};
