#pragma once
#include "game/core/containers/DynamicArray.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

class RectangleTexture;
class XmlElement;

// The frames of one movie animation, all uploaded when the movie loads, so that
// playing never touches a file.
class MovieEditorAnimationResource : public Interface {
public:
    MovieEditorAnimationResource() = default;
    ~MovieEditorAnimationResource() noexcept(false) override;
    MovieEditorAnimationResource(const MovieEditorAnimationResource&) = delete;
    MovieEditorAnimationResource& operator=(const MovieEditorAnimationResource&) = delete;

    RectangleTexture* GetFrame(int index) { return _frames[index]; }
    int GetFrameCount() const { return _frames.size(); }

    // The resource takes the frame; frames are kept in play order.
    void SetFrameCount(int count) { _frames.Resize(count, nullptr); }
    void SetFrame(int index, RectangleTexture* frame) { _frames[index] = frame; }

private:
    DynamicArray<RectangleTexture*> _frames;
};

// An "Animation" (frames cut from one sheet) or a "FrameAnimation" (one file a frame).
ObjectSmartPointer<MovieEditorAnimationResource> ReadMovieAnimation(ObjectWeakPointer<XmlElement> element);
ObjectSmartPointer<MovieEditorAnimationResource> ReadSheetAnimation(ObjectWeakPointer<XmlElement> element);
ObjectSmartPointer<MovieEditorAnimationResource> ReadFrameAnimation(ObjectWeakPointer<XmlElement> element);
