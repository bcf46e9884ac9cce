/*
 * Turns a picture and its frame list into an array of textures. The texture description is
 * resolved first, then the list file named after the picture is read, and its root gives the frame
 * count. Each listed frame becomes a partial texture of the picture wrapped in a transparent
 * extension to its whole size. With per-frame sizes, each result is also published under its own
 * path.
 */
#include "game/media/animations/PackedFrames.h"

#include "game/core/failure/Assert.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/composite/PartialTexture.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/media/textures/composite/TransparentExtensionTexture.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

void PackedFrames::Read(ObjectWeakPointer<XmlElement> xe, bool perFrameSize, ObjectSmartPointer<Texture>& texture,
                        DynamicArray<ObjectSmartPointer<Texture>>& frames)
{
    ObjectWeakPointer<XmlElement> description = xe->GetFirstChildElement("texture");
    ASSERT(description != NULL);
    if (description == NULL)
        return;
    texture = TextureFactory(description);
    std::string path = description->GetStringAttribute("path");
    std::string::size_type dotPos = path.rfind('.');
    ASSERT(dotPos != std::string::npos);
    if (dotPos == std::string::npos || texture == NULL)
        return;
    // The document owns the tree that root and the frame elements point into, so it has to stay in
    // scope until the loop ends.
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(path.substr(0, dotPos) + ".xml"));
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    ASSERT(root != NULL);
    if (root == NULL)
        return;
    int count = root->GetIntAttribute("count");
    ASSERT(count > 0);
    if (count <= 0)
        return;
    // Sized only once the list has a valid count, so the earlier returns leave the caller's array
    // as it was, though texture may already be set.
    frames.Resize(count);
    int wholeWidth = 0, wholeHeight = 0;
    if (!perFrameSize) {
        wholeWidth = root->GetIntAttribute("frameWidth");
        wholeHeight = root->GetIntAttribute("frameHeight");
    }
    // Published names sit in the picture's folder.
    std::string::size_type slashPos = path.rfind('\\');
    // The trailing backslash is kept, so a frame's name can be appended directly; a path without a
    // backslash gives an empty folder.
    std::string folder = slashPos == std::string::npos ? std::string() : path.substr(0, slashPos + 1);
    // Needed to turn the list's y into a bottom edge: in a picture 256 high, y = 10 and h = 20
    // give 256 - 10 - 20 = 226.
    const int pictureHeight = texture->GetRect().height;
    int i = 0;
    for (ObjectWeakPointer<XmlElement> frame = root->GetFirstChildElement("frame"); frame != NULL;
         frame = frame->GetNextElement("frame"), ++i) {
        if (perFrameSize) {
            wholeWidth = frame->GetIntAttribute("frameWidth");
            wholeHeight = frame->GetIntAttribute("frameHeight");
        }
        int w = frame->GetIntAttribute("width");
        int h = frame->GetIntAttribute("height");
        int x = frame->GetIntAttribute("x");
        int y = frame->GetIntAttribute("y");
        int innerX = frame->GetIntAttribute("innerX");
        int innerY = frame->GetIntAttribute("innerY");
        // More frames than the count fail the array's own bounds check.
        ASSERT(i < frames.size());
        if (i >= frames.size())
            return;
        // The list counts y downwards from the top; textures count upwards.
        ObjectSmartPointer<Texture> piece(
            new PartialTexture(ObjectWeakPointer<Texture>(texture), Rect(x, pictureHeight - y - h, w, h)));
        // The inner position is flipped against the whole frame's height, not the picture's: whole
        // height 64, innerY = 4 and h = 20 put the piece's bottom at 40.
        frames[i] = ObjectSmartPointer<Texture>(new TransparentExtensionTexture(
            piece, Rect(innerX, wholeHeight - innerY - h, w, h), Rect(0, 0, wholeWidth, wholeHeight)));
        if (perFrameSize)
            PublishTexturePath(folder + frame->GetStringAttribute("path"), ObjectWeakPointer<Texture>(frames[i]));
    }
    if (!perFrameSize)
        ASSERT(i == count);
}
