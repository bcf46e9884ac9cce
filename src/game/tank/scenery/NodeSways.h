#pragma once
#include "game/core/curves/SwayOscillator.h"

#include <functional>
#include <vector>

class SpriteMesh;

// One oscillator for every node of a sprite's mesh, each swinging its node
// about the node's rest place.
class NodeSways {
public:
    using Maker = std::function<SwayOscillator(int i, int j)>;

    // Makes the oscillators column by column, bottom to top, and puts every
    // node at its first full offset. In motion a node swings up and down by
    // verticalShare of its offset.
    NodeSways(SpriteMesh& mesh, const Maker& make, float verticalShare);

    void Update(float dt, SpriteMesh& mesh);

private:
    // Per node column, per node row.
    std::vector<std::vector<SwayOscillator>> _sways;
    float _verticalShare;
};
