#pragma once
#include "game/core/FPoint.h"
#include "game/core/Interface.h"
#include "game/core/Rect.h"
#include "game/core/UsingPointer.h"
#include "game/media/Texture.h"

#include <vector>

// A picture cut into a grid of cells whose corner points can be moved one by
// one (panels stretch their middle this way); it draws one textured quad per
// cell. Vertex (i, j) has 0 <= i <= columns across and 0 <= j <= rows up.
class TextureMesh : public Interface {
public:
    // The grid shows the window (0, 0)-(uEnd, vEnd) of the picture.
    TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uEnd, float vEnd);
    // The grid shows the window (uStart, vStart)-(uEnd, vEnd).
    TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uStart, float uEnd, float vStart,
                float vEnd);

    // The current position of a vertex, relative to the mesh's origin, to move it.
    FPoint& GetPoint(int i, int j);
    // Where the vertex stands undeformed: the window's share of the picture
    // at the picture's own size.
    FPoint GetGridPoint(int i, int j);
    void ResetVertices();
    void Draw();

    const Rect& GetRect() const { return _rect; }

private:
    bool CheckVertex(int i, int j) const;
    std::size_t Index(int i, int j) const { return std::size_t(j) * std::size_t(_columns + 1) + std::size_t(i); }

    std::vector<FPoint> _points;
    int _columns;
    int _rows;
    float _uStart;
    float _vStart;
    float _uEnd;
    float _vEnd;
    UsingPointer<Texture> _texture;
    Rect _rect;
};
