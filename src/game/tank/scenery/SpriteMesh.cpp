/*
 * Places the nodes of a TextureMesh relative to their grid points, which stay the reference
 * however often a node is moved.
 */
#include "game/tank/scenery/SpriteMesh.h"

#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"

namespace {

// The grid spans the whole picture.
constexpr float WHOLE = 1.0f;

} // namespace

SpriteMesh::SpriteMesh(UsingPointer<Texture> texture, int columns, int rows)
    : _mesh(new TextureMesh(texture, columns, rows, WHOLE, WHOLE)), _columns(columns), _rows(rows)
{
}

FPoint SpriteMesh::GetRest(int i, int j) const { return _mesh->GetGridPoint(i, j); }

// Offsets do not add up: displacing by (5, 0) twice leaves the node 5 from rest, not 10.
void SpriteMesh::Displace(int i, int j, FPoint offset) { _mesh->GetPoint(i, j) = GetRest(i, j) + offset; }

unsigned char& SpriteMesh::GetAlpha(int i, int j) { return _mesh->GetAlpha(i, j); }

void SpriteMesh::Draw(Point position)
{
    RenderDevice& device = GetRenderDevice();
    // Nodes stay in picture coordinates; this translation alone puts them at the position.
    device.PushMatrix();
    device.Translate(float(position.x), float(position.y), 0);
    _mesh->Draw();
    device.PopMatrix();
}
