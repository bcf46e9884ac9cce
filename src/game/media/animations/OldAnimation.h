#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/media/textures/RectangleTexture.h"

class XmlElement;

// Frames cut from a grid in one picture, numbered left to right in rows from
// the top. Only built and positioned here; whoever plays it advances and draws it.
class OldAnimation : public virtual Interface {
public:
    enum { FLAG_BACKWARDS = 1, FLAG_PINGPONG = 2, FLAG_LOOP = 4 };

    // An "animation" element: "texture" ("#" + id of a texture2D resource, or a
    // file), "frames" and "playback" children.
    static ObjectSmartPointer<OldAnimation> FromXml(ObjectWeakPointer<XmlElement> element);

    void SetFirstFrame(int iFrame);
    void SetLastFrame(int iFrame);
    // Selects a frame and computes its texture window.
    void SetFrame(int frame);

    // Where the current frame lies in the picture's device texture, from 0 to 1.
    struct Window {
        float uLeft = 0;
        float uRight = 0;
        float vBottom = 0;
        float vTop = 0;
    };

    ObjectWeakPointer<RectangleTexture> GetTexture() const { return texture; }
    int GetCurrentFrame() const { return currentFrame; }
    const Window& GetWindow() const { return window; }
    float GetFrameTime() const { return frameTime; }
    // 1 forward, -1 backwards.
    int GetDirection() const { return direction; }
    // FLAG_ values.
    int GetFlags() const { return flags; }

private:
    // A frame that does not fit its picture would leave no column to count in.
    bool FramesFitPicture() const;

    ObjectSmartPointer<RectangleTexture> texture;
    int frameWidth = 0;
    int frameHeight = 0;
    int _iFramesCount = 0;
    int currentFrame = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    int play = 1;
    float frameTime = 0;
    Window window;
    float cellWidth = 0;
    float cellHeight = 0;
    int direction = 1;
    int flags = 0;
};
