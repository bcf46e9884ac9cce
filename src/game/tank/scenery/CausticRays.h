#pragma once
#include "game/core/geometry/CyclicFloat.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"

class Animation;
class TextureMesh;
class XmlElement;

// Sunlight through the water surface: two fans of moving caustic light drawn
// additively over the scenery, a wide one rising from the bottom of the scene
// and a narrow one hanging from the top. Both show the frames of one
// animation, each frame fading out while the next fades in, with the
// pictures slowly scrolling (the frames repeat across the fans).
class CausticRays {
public:
    // The tank's "caustica" element.
    explicit CausticRays(ObjectWeakPointer<XmlElement> xe);
    ~CausticRays();
    CausticRays(const CausticRays&) = delete;
    CausticRays& operator=(const CausticRays&) = delete;

    void Update(float dt);
    void DrawTop();
    void DrawBottom();

    int GetBottomFrame() const { return _bottomFrame; }
    int GetTopFrame() const { return _topFrame; }
    float GetBottomScroll() const { return _bottomScroll.GetPhase(); }
    TextureMesh& GetBottomMesh() { return *_bottomMesh.operator->(); }
    TextureMesh& GetTopMesh() { return *_topMesh.operator->(); }

private:
    // A mesh node that carries the light of a fan.
    struct Node {
        int i;
        int j;
    };

    void BuildBottom(ObjectWeakPointer<XmlElement> xe);
    void BuildTop(ObjectWeakPointer<XmlElement> xe);
    // One frame step at most per call; the time beyond the frame is dropped.
    void Advance(float& time, int& frame, float frameTime, float dt);
    // The frame after this one, the first after the last.
    int NextFrame(int frame);
    // Draws the fan twice, the current frame at its alpha and the next one
    // at its own, with the pictures moved up by scroll (down when negative).
    void DrawFan(TextureMesh& mesh, const Node (&lit)[2], float scroll, int frame, unsigned char currentAlpha,
                 unsigned char nextAlpha);

    float _bottomFrameTime;
    float _topFrameTime;
    float _bottomScrollPeriod;
    float _topScrollPeriod;
    float _bottomTime = 0;
    int _bottomFrame = 0;
    float _topTime = 0;
    int _topFrame = 0;
    CyclicFloat _topScroll;
    CyclicFloat _bottomScroll;
    ObjectSmartPointer<TextureMesh> _bottomMesh;
    ObjectSmartPointer<TextureMesh> _topMesh;
    UsingPointer<Animation> _animation;
    unsigned char _topLight = 0;
    unsigned char _bottomLight = 0;
};
