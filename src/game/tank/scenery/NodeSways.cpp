/*
 * Keeps a grid of oscillators in step with the nodes of a mesh and turns their offsets into node
 * displacements. The grid takes its size from the constructor's mesh, so Update needs that mesh or
 * one with no more nodes.
 */
#include "game/tank/scenery/NodeSways.h"

#include "game/tank/scenery/SpriteMesh.h"

NodeSways::NodeSways(SpriteMesh& mesh, const Maker& make, float verticalShare) : _verticalShare(verticalShare)
{
    for (int i = 0; i <= mesh.GetColumns(); ++i) {
        _sways.emplace_back();
        for (int j = 0; j <= mesh.GetRows(); ++j) {
            _sways[i].push_back(make(i, j));
            const SwayOscillator& sway = _sways[i].back();
            mesh.Displace(i, j, FPoint(sway._dx, sway._dy));
        }
    }
}

void NodeSways::Update(float dt, SpriteMesh& mesh)
{
    for (int i = 0; i <= mesh.GetColumns(); ++i)
        for (int j = 0; j <= mesh.GetRows(); ++j) {
            SwayOscillator& sway = _sways[i][j];
            sway.Update(dt);
            mesh.Displace(i, j, FPoint(sway._dx, _verticalShare * sway._dy));
        }
}
