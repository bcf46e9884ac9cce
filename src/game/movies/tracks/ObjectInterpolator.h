#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/movies/tracks/MovieAngleTrack.h"
#include "game/movies/tracks/MovieKeyTrack.h"
#include "game/movies/tracks/Trigger.h"

#include <map>

class MoviePlayerObject;
class XmlElement;

// The tracks and triggers of one movie object and the movie time they are read
// at. Setting the time applies the triggers passed since the last setting.
class ObjectInterpolator : public Interface {
public:
    // Reads the element's "triggers" child and its common tracks.
    ObjectInterpolator(ObjectWeakPointer<XmlElement> element, ObjectWeakPointer<MoviePlayerObject> parent,
                       int frameCount);

    // newTime in 0..1. A step back (the movie starting again) re-arms every
    // trigger, so that the next pass applies them again, the time-0 ones at once.
    void SetTime(float newTime);
    float GetTime() const { return _time; }
    virtual void OnTimeChanged(float) {}

    const MovieKeyTrack& X() const { return _x; }
    const MovieKeyTrack& Y() const { return _y; }
    const MovieKeyTrack& XZoom() const { return _xZoom; }
    const MovieKeyTrack& YZoom() const { return _yZoom; }
    const MovieKeyTrack& CenterX() const { return _centerX; }
    const MovieKeyTrack& CenterY() const { return _centerY; }
    const MovieKeyTrack& Alpha() const { return _alpha; }
    const MovieKeyTrack& Red() const { return _red; }
    const MovieKeyTrack& Green() const { return _green; }
    const MovieKeyTrack& Blue() const { return _blue; }
    const MovieAngleTrack& Angle() const { return _angle; }

protected:
    // A required track child of the element.
    static void ReadTrack(MovieKeyTrack& track, ObjectWeakPointer<XmlElement> element, const char* name,
                          int frameCount);

private:
    void ReadTriggers(ObjectWeakPointer<XmlElement> triggers, int frameCount);
    void ReadTracks(ObjectWeakPointer<XmlElement> element, int frameCount);
    void ApplyTriggers(float from, float to);

    std::multimap<float, ObjectSmartPointer<Trigger>> _triggers;
    float _time = -1;
    ObjectWeakPointer<MoviePlayerObject> _parent;
    MovieAngleTrack _angle;
    MovieKeyTrack _x, _y, _xZoom, _yZoom, _centerX, _centerY, _alpha, _red, _green, _blue;
};
