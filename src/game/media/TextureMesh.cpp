/*
 * Keeps one movable point per grid vertex, row by row in a single array, and draws the cells
 * between them. Construction fills the points from GetGridPoint, callers then move them through
 * GetPoint, and ResetVertices undoes the moves. The texture coordinates are worked out afresh in
 * Draw from the even grid, so moving a point stretches the picture instead of showing another part
 * of it.
 */
#include "game/media/TextureMesh.h"

#include "game/core/Assert.h"
#include "game/media/TextureWindow.h"

TextureMesh::TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uEnd, float vEnd)
    : TextureMesh(texture, columns, rows, 0, uEnd, 0, vEnd)
{
}

TextureMesh::TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uStart, float uEnd, float vStart,
                         float vEnd)
    : _columns(columns), _rows(rows), _uStart(uStart), _vStart(vStart), _uEnd(uEnd), _vEnd(vEnd), _texture(texture)
{
    ASSERT(columns > 0 && rows > 0);
    // A grid without cells becomes a single cell, which keeps the divisions by columns and rows
    // valid.
    if (_columns <= 0 || _rows <= 0)
        _columns = _rows = 1;
    // One more vertex than cells each way: 3 columns by 2 rows need 4 x 3 = 12 points.
    _points.assign(std::size_t(_columns + 1) * std::size_t(_rows + 1), FPoint());
    ResetVertices();
    // The rectangle comes from the undeformed far corner, cut to whole units; points moved later
    // do not change it.
    FPoint corner = GetGridPoint(_columns, _rows);
    _rect = Rect(0, 0, static_cast<int>(corner._x), static_cast<int>(corner._y));
}

bool TextureMesh::CheckVertex(int i, int j) const
{
    bool inside = 0 <= i && i <= _columns && 0 <= j && j <= _rows;
    ASSERT_TEXT(inside, "0 <= i && i <= _columns && 0 <= j && j <= _rows");
    return inside;
}

FPoint& TextureMesh::GetPoint(int i, int j)
{
    if (!CheckVertex(i, j))
        return _points[0];
    return _points[Index(i, j)];
}

FPoint TextureMesh::GetGridPoint(int i, int j)
{
    CheckVertex(i, j);
    Rect picture = _texture->GetRect();
    // With a picture 100 wide, 4 columns and u from 0 to 0.5, vertex 2 stands at 100 / 4 * 0.5 * 2
    // = 25.
    return FPoint(float(picture.width) / float(_columns) * (_uEnd - _uStart) * float(i),
                  float(picture.height) / float(_rows) * (_vEnd - _vStart) * float(j));
}

void TextureMesh::ResetVertices()
{
    for (int j = 0; j <= _rows; ++j)
        for (int i = 0; i <= _columns; ++i)
            _points[Index(i, j)] = GetGridPoint(i, j);
}

void TextureMesh::Draw()
{
    float uStep = (_uEnd - _uStart) / float(_columns);
    float vStep = (_vEnd - _vStart) / float(_rows);
    for (int j = 0; j < _rows; ++j)
        for (int i = 0; i < _columns; ++i) {
            TextureWindow window{_uStart + uStep * float(i), _uStart + uStep * float(i + 1), _vStart + vStep * float(j),
                                 _vStart + vStep * float(j + 1)};
            _texture->DrawQuad(_points[Index(i, j)], _points[Index(i + 1, j)], _points[Index(i, j + 1)],
                               _points[Index(i + 1, j + 1)], window);
        }
}
