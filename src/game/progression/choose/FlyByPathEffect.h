#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/CupEffect.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/Texture.h"

#include <map>
#include <vector>

class XmlElement;

// The path effect of a cup's presentation: groups of small pictures that fly
// one after another along a chain of path pieces (lines, circles, spirals,
// five-pointed stars), turning to face their way, until the effect's time is
// over. It never ends by itself: the cup stops updating it.
class FlyByPathEffect : public CupEffect {
public:
    // The kinds of path piece, by the codes the data's "type" texts stand for.
    enum PieceKind {
        LINE = 0,
        CIRCLE = 1,
        CIRCLE_REVERSED = 2,
        CIRCLE_SIN = 3,
        CIRCLE_SIN_REVERSED = 4,
        RADIUS_IN = 6,
        RADIUS_OUT = 7,
        RADIUS_OUT2 = 8,
        STAR = 9,
        TO_STAR = 10,
    };

    // One piece of path. A full run of it takes timeMul times the effect's time.
    // Radius A is "radius", "rStart" or "rBig"; B "rEnd" or "rSmall"; C "rMiddle".
    struct PathPiece {
        int kind = LINE;
        FPoint centre;
        FPoint lineStart;
        FPoint lineEnd;
        float radiusA = 0;
        float radiusB = 0;
        float radiusC = 0;
        float timeMul = 0;
        float sinAmplitude = 0;
        float sinTimeMul = 0;
    };

    // Where a piece puts an object, and the way it goes there.
    struct PiecePlace {
        FPoint position;
        // Degrees, as every heading.
        float heading;
    };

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
        // When the group's first object entered its current piece: a growing
        // star grows from then on for the whole group.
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

    // "time", then the pieces from "paths" (each "path" by its "n", "timeMul"
    // and "type") and every "itemsGroup".
    explicit FlyByPathEffect(ObjectWeakPointer<XmlElement> xe);

    void Update(float dt) override;
    void Draw() override;

    float GetTime() const { return _time; }
    float GetElapsedTime() const { return _elapsedTime; }
    const std::map<int, PathPiece>& GetPieces() const { return _pieces; }
    std::vector<Path>& GetGroups() { return _groups; }

    // The place on the piece at share s of its run for an object now at p,
    // with the star's growth m (0 to 1) where the piece has one.
    static PiecePlace PlaceOnPiece(const PathPiece& piece, FPoint p, float s, float m);
    // The heading turned one step towards the target (degrees).
    static void TurnTowards(SmoothedAngle& heading, float target);

private:
    static PathPiece ReadPiece(ObjectWeakPointer<XmlElement> xe);
    void CheckKeys(Path& group) const;
    void UpdateObject(Path& group, FlyingObject& object, float dt);
    void MoveObject(Path& group, FlyingObject& object);
    void DrawObject(Path& group, const FlyingObject& object) const;
    float RunTime(const PathKey& key) const;

    float _time;
    float _elapsedTime = 0;
    std::map<int, PathPiece> _pieces;
    std::vector<Path> _groups;
};
