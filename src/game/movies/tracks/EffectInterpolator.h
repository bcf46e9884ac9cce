/*
 * Adds two emitter tracks to those of ObjectInterpolator, filling them once the base constructor
 * has read its triggers and its own tracks.
 */
#pragma once
#include "game/movies/tracks/ObjectInterpolator.h"

// The tracks of a particle effect, with the point its particles come from.
class EffectInterpolator : public ObjectInterpolator {
public:
    EffectInterpolator(ObjectWeakPointer<XmlElement> element, ObjectWeakPointer<MoviePlayerObject> parent,
                       int frameCount)
        : ObjectInterpolator(element, parent, frameCount)
    {
        // Both elements must be there, as ReadTrack asserts that its child exists.
        ReadTrack(_emitterPosX, element, "emitterPosX", frameCount);
        ReadTrack(_emitterPosY, element, "emitterPosY", frameCount);
    }

    const MovieKeyTrack& EmitterPosX() const { return _emitterPosX; }
    const MovieKeyTrack& EmitterPosY() const { return _emitterPosY; }

private:
    MovieKeyTrack _emitterPosX, _emitterPosY;
};
