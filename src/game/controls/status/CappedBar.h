#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/TextureWindow.h"

#include <vector>

class Texture;

// A bar of any length drawn from a start cap, a stretched middle and an end
// cap, as the loading screen and the shop's indicators draw theirs. With no
// room for the middle the caps share the length by their widths and are cut,
// not squeezed.
class CappedBar {
public:
    enum Picture { START, BODY, END };
    // One picture drawn into a rectangle relative to the bar's origin.
    struct Piece {
        Picture picture;
        Rect rect;
        TextureWindow window;
    };

    void SetPictures(UsingPointer<Texture> start, UsingPointer<Texture> body, UsingPointer<Texture> end);

    // What a bar of that length draws, in drawing order.
    std::vector<Piece> GetPieces(int length) const;
    // The bar of that length with its origin at the point.
    void Draw(Point at, int length) const;
    ObjectWeakPointer<Texture> GetPicture(Picture picture) const;
    // The widths of the three pictures together.
    int GetNaturalLength() const;

private:
    UsingPointer<Texture> _start;
    UsingPointer<Texture> _body;
    UsingPointer<Texture> _end;
};
