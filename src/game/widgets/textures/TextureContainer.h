#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

#include <list>

class XmlElement;

// A picture placed at a point of its owner, read from an element with
// "textureId", "x" and "y".
class PositionedTexture {
public:
    explicit PositionedTexture(ObjectWeakPointer<XmlElement> xe);

    Point GetPosition() const { return _position; }
    const UsingPointer<Texture>& GetTexture() const { return _texture; }

private:
    Point _position;
    UsingPointer<Texture> _texture;
};

// Decoration pictures of a control: the first "texture" child of the element
// and every element after it, in document order. Its owner draws them.
class TextureContainer {
public:
    // A null element gives an empty list.
    explicit TextureContainer(ObjectWeakPointer<XmlElement> xe);

    // Each picture at its point under the current transform.
    void Draw();
    // Whether some picture, the first in the list first, has an opaque pixel
    // at (x, y) of the owner.
    bool IsOpaqueAt(int x, int y);

    const std::list<PositionedTexture>& GetTextures() const { return _textures; }

private:
    std::list<PositionedTexture> _textures;
};
