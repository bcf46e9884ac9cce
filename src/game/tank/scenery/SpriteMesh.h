#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"

#include "game/media/render/TextureMesh.h"

// The bendable picture of a scenery piece: a grid over the whole picture whose
// nodes the piece moves about their rest places every frame. Node (i, j)
// counts columns from the left edge and rows from the lower edge.
class SpriteMesh {
public:
    SpriteMesh(UsingPointer<Texture> texture, int columns, int rows);

    int GetColumns() const { return _columns; }
    int GetRows() const { return _rows; }
    // Where node (i, j) rests: the picture at its own size, node (0, 0) at the origin.
    FPoint GetRest(int i, int j) const;
    // Node (i, j) := its rest place + offset.
    void Displace(int i, int j, FPoint offset);
    // The node's opacity, 255 when built.
    unsigned char& GetAlpha(int i, int j);
    // The picture with its lower-left corner at the position.
    void Draw(Point position);

private:
    ObjectSmartPointer<TextureMesh> _mesh;
    int _columns;
    int _rows;
};
