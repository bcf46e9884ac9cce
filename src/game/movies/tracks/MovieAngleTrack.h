#pragma once
#include "game/movies/tracks/MovieKeyTrack.h"

// A rotation track in degrees. Key values lie in [0, 360); between two keys the
// rotation takes the shorter way round, so 350 to 10 passes through 0.
class MovieAngleTrack : public MovieKeyTrack {
public:
    void Read(ObjectWeakPointer<XmlElement> element, int frameCount) override;
    float GetValue(float t) const override;

    // b moved by a whole turn so that the step from a is at most 180 degrees.
    static float UnwrapAngle(float a, float b);

protected:
    float Follow(float from, float to) const override { return UnwrapAngle(from, to); }
};
