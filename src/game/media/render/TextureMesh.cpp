/*
 * Lays a grid of movable, fadable vertices over a window of a texture and draws it cell by cell.
 * Both constructors end in Build, which sizes the vertex arrays, sets the points on the undeformed
 * grid and makes every vertex opaque. Callers then change points and alphas through references,
 * and Draw reads them afresh on each call.
 */
#include "game/media/render/TextureMesh.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/media/textures/TextureWindow.h"

namespace {

constexpr unsigned char OPAQUE = 255;

Color CornerColor(unsigned char alpha) { return Color(255, 255, 255, alpha); }

} // namespace

TextureMesh::TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uEnd, float vEnd)
    : TextureMesh(texture, columns, rows, 0.0f, uEnd, 0.0f, vEnd)
{
}

TextureMesh::TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uStart, float uEnd, float vStart,
                         float vEnd)
    : _columns(columns), _rows(rows), _uStart(uStart), _vStart(vStart), _uEnd(uEnd), _vEnd(vEnd), _texture(texture)
{
    Build();
}

void TextureMesh::Build()
{
    ASSERT_TEXT(_columns > 0 && _rows > 0, "columns > 0 && rows > 0");
    // Past a reported bad size (while an exception unwinds) the mesh is one cell,
    // so that no access below walks an empty grid.
    if (_columns <= 0 || _rows <= 0)
        _columns = _rows = 1;
    // There is one more vertex than cells each way: 4 by 3 cells need 5 by 4 vertices. The array
    // must have its size before ResetVertices writes into it.
    _points.Resize(_columns + 1, _rows + 1, FPoint());
    ResetVertices();
    _alphas.Resize(_columns + 1, _rows + 1, OPAQUE);
    // The far corner of the undeformed grid gives the size, with fractions cut off: 25.5 becomes
    // 25. Moving points later does not change it.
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
    // After a reported bad index the caller still gets a valid reference, but writing through it
    // moves vertex (0, 0).
    if (!CheckVertex(i, j))
        return _points[0][0];
    return _points[i][j];
}

unsigned char& TextureMesh::GetAlpha(int i, int j)
{
    if (!CheckVertex(i, j))
        return _alphas[0][0];
    return _alphas[i][j];
}

FPoint TextureMesh::GetGridPoint(int i, int j)
{
    CheckVertex(i, j);
    Rect picture = _texture->GetRect();
    // For a picture 100 wide, 4 columns and u from 0 to 0.5, vertex i = 2 stands at 100 / 4 * 0.5
    // * 2 = 25.
    return FPoint(float(picture.width) / float(_columns) * (_uEnd - _uStart) * float(i),
                  float(picture.height) / float(_rows) * (_vEnd - _vStart) * float(j));
}

void TextureMesh::ResetVertices()
{
    for (int i = 0; i <= _columns; ++i)
        for (int j = 0; j <= _rows; ++j)
            _points[i][j] = GetGridPoint(i, j);
}

void TextureMesh::SetAllAlphas(unsigned char value)
{
    for (int i = 0; i <= _columns; ++i)
        for (int j = 0; j <= _rows; ++j)
            _alphas[i][j] = value;
}

void TextureMesh::SetTexture(UsingPointer<Texture> texture)
{
    // The check needs the old texture, so it comes before the assignment; the points and the
    // rectangle are kept as they are.
    ASSERT(_texture->GetRect().IsEqualToHW(texture->GetRect()));
    _texture = texture;
}

void TextureMesh::Draw()
{
    float uSpan = _uEnd - _uStart;
    float vSpan = _vEnd - _vStart;
    for (int i = 0; i < _columns; ++i)
        for (int j = 0; j < _rows; ++j) {
            // With 4 columns over u from 0 to 1, cell i = 1 takes 0.25 to 0.5. Neighbouring cells
            // compute their shared edge by the same formula, so they meet exactly.
            TextureWindow window{
                _uStart + uSpan * float(i) / float(_columns), _uStart + uSpan * float(i + 1) / float(_columns),
                _vStart + vSpan * float(j) / float(_rows), _vStart + vSpan * float(j + 1) / float(_rows)};
            // The corners go row by row, not around the outline: (i, j), (i + 1, j), (i, j + 1),
            // (i + 1, j + 1).
            _texture->DrawQuadColored(_points[i][j], CornerColor(_alphas[i][j]), _points[i + 1][j],
                                      CornerColor(_alphas[i + 1][j]), _points[i][j + 1], CornerColor(_alphas[i][j + 1]),
                                      _points[i + 1][j + 1], CornerColor(_alphas[i + 1][j + 1]), window);
        }
}
