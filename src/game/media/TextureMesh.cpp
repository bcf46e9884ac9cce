#include "game/media/TextureMesh.h"

#include "game/core/Assert.h"
#include "game/media/TextureWindow.h"

namespace {

constexpr unsigned char OPAQUE = 255;

Color White(unsigned char alpha) { return Color(255, 255, 255, alpha); }

} // namespace

TextureMesh::TextureMesh(UsingPointer<Texture> texture, int columns, int rows, float uEnd, float vEnd)
    : _columns(columns), _rows(rows), _uEnd(uEnd), _vEnd(vEnd), _texture(texture)
{
    ASSERT(columns > 0 && rows > 0);
    if (_columns <= 0 || _rows <= 0)
        _columns = _rows = 1;
    _points.assign(std::size_t(_columns + 1) * std::size_t(_rows + 1), FPoint());
    ResetVertices();
    _alphas.assign(_points.size(), OPAQUE);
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

unsigned char& TextureMesh::GetAlpha(int i, int j)
{
    if (!CheckVertex(i, j))
        return _alphas[0];
    return _alphas[Index(i, j)];
}

void TextureMesh::SetTexture(UsingPointer<Texture> texture)
{
    ASSERT_TEXT(_texture->GetRect().IsEqualToHW(texture->GetRect()),
                "_texture->GetRectangle().IsEqualToHW(texture->GetRectangle())");
    _texture = texture;
}

FPoint TextureMesh::GetGridPoint(int i, int j)
{
    CheckVertex(i, j);
    Rect picture = _texture->GetRect();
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
            std::size_t corners[4] = {Index(i, j), Index(i + 1, j), Index(i, j + 1), Index(i + 1, j + 1)};
            _texture->DrawQuadColored(_points[corners[0]], White(_alphas[corners[0]]), _points[corners[1]],
                                      White(_alphas[corners[1]]), _points[corners[2]], White(_alphas[corners[2]]),
                                      _points[corners[3]], White(_alphas[corners[3]]), window);
        }
}
