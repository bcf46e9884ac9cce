/*
 * Builds an animation from its XML element and converts frame numbers into texture windows.
 * FromXml loads the picture first, then reads the frame layout and checks it against the picture,
 * and only then computes the cell size and selects the starting frame, since each step divides by
 * or relies on values from the one before. Until it succeeds, a guard stands ready to release a
 * picture loaded just for this animation.
 */
#include "game/media/animations/OldAnimation.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Bool.h"
#include "game/core/text/Int.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

bool IsTrue(ObjectWeakPointer<XmlElement> element, const char* name) { return element->GetBoolAttribute(name); }

// A picture loaded for one animation alone gives its device texture back when
// the animation is not made, also when a failed check throws out of it.
class OwnPictureGuard {
public:
    // own is false for a picture that belongs to the resources, which the guard must leave alone.
    OwnPictureGuard(ObjectSmartPointer<RectangleTexture> texture, bool own) : _texture(texture), _own(own) {}
    ~OwnPictureGuard() noexcept(false)
    {
        if (_own && _texture != NULL)
            _texture->Release();
    }
    // Called once the animation is complete, so that the picture outlives the guard.
    void Keep() { _own = false; }

private:
    ObjectSmartPointer<RectangleTexture> _texture;
    bool _own;
};

} // namespace

ObjectSmartPointer<OldAnimation> OldAnimation::FromXml(ObjectWeakPointer<XmlElement> element)
{
    ObjectSmartPointer<OldAnimation> animation(new OldAnimation());
    std::string textureName = element->GetStringAttribute("texture");
    animation->texture = GetRectangleTexture(textureName);
    if (animation->texture == NULL)
        return ObjectSmartPointer<OldAnimation>();
    OwnPictureGuard guard(animation->texture, !NamesResource(textureName));

    ObjectWeakPointer<XmlElement> frames = element->GetFirstChildElement("frames");
    animation->frameWidth = frames->GetIntAttribute("width");
    animation->frameHeight = frames->GetIntAttribute("height");
    // The count has to be set before the first and last frames, whose setters check against it.
    animation->_iFramesCount = frames->GetIntAttribute("count");
    animation->SetLastFrame(frames->GetIntAttribute("last"));
    animation->SetFirstFrame(frames->GetIntAttribute("first"));
    // This must come before SetFrame, which divides by the frame width to count columns.
    if (!animation->FramesFitPicture()) {
        const RectangleTexture& picture = *animation->texture.operator->();
        REPORT_ERROR("Animation frames of " + IntToString(animation->frameWidth) + "x" +
                     IntToString(animation->frameHeight) + " do not fit the picture '" + textureName + "' of " +
                     IntToString(picture.GetOrigWidth()) + "x" + IntToString(picture.GetOrigHeight()));
        return ObjectSmartPointer<OldAnimation>();
    }

    ObjectWeakPointer<XmlElement> playback = element->GetFirstChildElement("playback");
    // Seconds per frame: 25 fps gives 0.04.
    animation->frameTime = 1.0f / float(playback->GetIntAttribute("fps"));
    animation->play = IsTrue(playback, "play") ? 1 : 0;
    if (IsTrue(playback, "loop"))
        animation->flags |= FLAG_LOOP;

    RectangleTexture& picture = *animation->texture.operator->();
    // The cell is a share of the device texture, not of the original picture: a frame 64 wide in a
    // texture 256 wide gives 0.25.
    animation->cellWidth = float(animation->frameWidth) / float(picture.GetTextureWidth());
    animation->cellHeight = float(animation->frameHeight) / float(picture.GetTextureHeight());
    if (IsTrue(playback, "forward")) {
        animation->direction = 1;
        animation->currentFrame = animation->firstFrame;
    } else {
        animation->flags |= FLAG_BACKWARDS;
        animation->direction = -1;
        // Backward playback starts at the last frame and counts down.
        animation->currentFrame = animation->lastFrame;
    }
    // Needs the cell size set above, as the right and bottom edges are found by adding and
    // subtracting it.
    animation->SetFrame(animation->currentFrame);
    if (IsTrue(playback, "pingpong"))
        animation->flags |= FLAG_PINGPONG;
    // From here nothing can fail, so the picture now stays with the animation; any earlier return
    // or throw releases it.
    guard.Keep();
    return animation;
}

bool OldAnimation::FramesFitPicture() const
{
    const RectangleTexture& picture = *texture.operator->();
    // Besides the fit, this rules out zero texture sizes, by which the window coordinates are
    // divided.
    return frameWidth > 0 && frameHeight > 0 && frameWidth <= picture.GetOrigWidth() &&
           frameHeight <= picture.GetOrigHeight() && picture.GetTextureWidth() > 0 && picture.GetTextureHeight() > 0;
}

void OldAnimation::SetFirstFrame(int iFrame)
{
    ASSERT(0 <= iFrame && iFrame < _iFramesCount);
    firstFrame = iFrame;
}

void OldAnimation::SetLastFrame(int iFrame)
{
    ASSERT(0 <= iFrame && iFrame < _iFramesCount);
    lastFrame = iFrame;
}

void OldAnimation::SetFrame(int frame)
{
    const RectangleTexture& picture = *texture.operator->();
    // Columns are counted over the original width, so any padding in the device texture holds no
    // frames: a picture 200 wide with frames of 64 has 3 columns, even in a texture 256 wide.
    int columns = picture.GetOrigWidth() / frameWidth;
    // Checked at load; a frame wider than the picture would divide by zero below.
    ASSERT(columns > 0);
    if (columns <= 0)
        return;
    // Wraps numbers past the last frame: with frames 0 to 7, 8 becomes 0. The remainder keeps the
    // sign of a negative number, so -1 stays -1 and is dealt with below.
    int f = frame % (lastFrame + 1);
    if (f < firstFrame) {
        int f2 = f + firstFrame;
        // With frames 4 to 7, number 9 wraps to 1 and is moved up to 5. With frames 0 to 7, -1 is
        // still negative after the shift, so it becomes -1 + 7 + 1 = 7.
        currentFrame = f2 >= 0 ? f2 : f + lastFrame + 1;
    } else {
        currentFrame = f;
    }
    int row = currentFrame / columns;
    int column = currentFrame % columns;
    window.uLeft = float(frameWidth * column) / float(picture.GetTextureWidth());
    window.uRight = window.uLeft + cellWidth;
    // Rows count down from the top while v grows upwards, hence the subtraction from 1. In a 256 x
    // 256 picture and texture with frames of 64, frame 5 is row 1, column 1: u runs from 0.25 to
    // 0.5 and v from 0.75 down to 0.5.
    window.vTop = 1.0f - float(frameHeight * row) / float(picture.GetTextureHeight());
    window.vBottom = window.vTop - cellHeight;
}
