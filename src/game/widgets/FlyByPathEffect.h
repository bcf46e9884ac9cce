#pragma once
#include "game/core/Interface.h"
#include "game/core/ObjectWeakPointer.h"
#include "game/core/UsingPointer.h"
#include "game/media/Animation.h"
#include "game/media/Texture.h"

#include <vector>

class XmlElement;

// The path effect of a cup's presentation: groups of small pictures that fly
// one after another along a chain of path pieces. Here are the records a group
// is read into; the effect that moves and draws them is the cup's.
class FlyByPathEffect {
public:
    // A heading that turns smoothly towards its target: by a small share of the
    // difference per step, or straight to it once within the snap limit.
    struct SmoothedAngle {
        float angle;
        float snapLimit;
        float turnFactor;
    };

    // One picture of a group on its way.
    struct FlyingObject {
        float x = 0;
        float y = 0;
        float previousX = 0;
        float previousY = 0;
        float alpha = 0;
        // The group's path pieces are flown from the second on; the first closes the flight.
        int keyIndex = 0;
        int frameIndex = 0;
        float distance = 0;
        // Below 0 while the object waits for its start.
        float localTime = 0;
        bool isFinished = false;
        SmoothedAngle heading{0, 0, 0};
        float pathStartTime = 0;
    };

    // Which path piece a group flies, and from and to which share of its run.
    struct PathKey {
        int n;
        float startTime;
        float finishTime;
        bool notRecalc;
    };

    // One group: its picture (a texture, or an animation), its pieces and its
    // objects, which start "deltaTime" seconds apart after a "pause" at the
    // point ("xS", "yS") heading "angleS" degrees.
    class Path {
    public:
        // "textureId" or else "animationId"; "count", "deltaTime"; "pause",
        // "xS", "yS", "angleS" (0 when absent); the first child "pathKey" and
        // every element after it ("n", "startTime", "finishTime", "notRecalc").
        explicit Path(ObjectWeakPointer<XmlElement> xe);

        ObjectWeakPointer<Texture> GetTexture() const { return _texture.GetPointer(); }
        ObjectWeakPointer<Animation> GetAnimation() const { return _animation.GetPointer(); }
        int GetCount() const { return _count; }
        float GetDeltaTime() const { return _deltaTime; }
        const std::vector<PathKey>& GetKeys() const { return _keys; }
        std::vector<FlyingObject>& GetObjects() { return _objects; }

    private:
        UsingPointer<Texture> _texture;
        UsingPointer<Animation> _animation;
        int _count;
        float _deltaTime;
        std::vector<PathKey> _keys;
        std::vector<FlyingObject> _objects;
    };
};
