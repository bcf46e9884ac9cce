#pragma once
#include "game/core/containers/DynamicArray2D.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/geometry/Rect.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

// A picture cut into a grid of cells whose corner points and corner opacities
// can be moved and faded one by one (plants bend, panels stretch, loading
// screens ripple this way); it draws one textured quad per cell. Vertex (i, j)
// has 0 <= i <= columns across and 0 <= j <= rows up.
class TextureMesh : public Interface {
public:
    // The grid shows the window (0, 0)-(uEnd, vEnd) of the picture.
    TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uEnd, float vEnd);
    // The grid shows the window (uStart, vStart)-(uEnd, vEnd).
    TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uStart, float uEnd, float vStart,
                float vEnd);

    // The current position of a vertex, relative to the mesh's origin, to move it.
    FPoint& GetPoint(int i, int j);
    // The opacity of a vertex, 255 opaque, to fade it.
    unsigned char& GetAlpha(int i, int j);
    // Where the vertex stands undeformed: the window's share of the picture
    // at the picture's own size.
    FPoint GetGridPoint(int i, int j);
    // Positions back to the grid; opacities stay.
    void ResetVertices();
    void SetAllAlphas(unsigned char value);

    UsingPointer<Texture> GetTexture() const { return _texture; }
    // Another picture of the same size: the grid was laid out for that size.
    void SetTexture(UsingPointer<Texture> texture);

    // Positions are drawn as they are: the caller places the mesh with the
    // render device's matrix stack. Corner opacities multiply the current alpha.
    void Draw();

    const Rect& GetRect() const { return _rect; }

private:
    void Build();
    bool CheckVertex(int i, int j) const;

    DynamicArray2D<FPoint> _points;
    DynamicArray2D<unsigned char> _alphas;
    int _columns;
    int _rows;
    float _uStart;
    float _vStart;
    float _uEnd;
    float _vEnd;
    UsingPointer<Texture> _texture;
    Rect _rect;
};
