#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/curves/SwayOscillator.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/tank/plants/PlantVisibility.h"

#include <string>
#include <vector>

class ParticleEffect;

// One picture of a water plant's stack, with its own kind of motion.
struct PlantLayer {
    enum class Kind {
        // A grid whose upper band bends like a stem; the band below it stands still.
        MESH,
        // A picture that swings (or spins) about a pivot.
        ROTATION,
        // A picture that flares up now and then, added to what is behind it.
        FLARE,
        STATIC,
        // A picture that fades in and out.
        ALPHA,
        // The place of the particle effect the plant shows when fish come near.
        FISH_EFFECT,
    };

    // A layer that says it never shifts when the plant is mirrored.
    static constexpr int NO_MIRROR_SHIFT = -10000;

    Kind kind = Kind::STATIC;
    // MESH: [0] the bending band, [1] the still band below it; FISH_EFFECT:
    // none; every other kind: [0] the whole picture.
    std::vector<ObjectSmartPointer<TextureMesh>> meshes;
    // MESH: [column][row] of the bending band's grid; ROTATION: [0][0].
    std::vector<std::vector<SwayOscillator>> oscillators;
    int x = 0;
    int y = 0;
    // MESH: the texture row where the bending band begins.
    int bottomStaticLine = 0;
    // MESH: the largest sway in pixels; ROTATION: the swing in degrees, or the spin speed factor.
    float maxShift = 0;
    std::string textureId;
    // The picture of meshes [0], which the hit test reads.
    UsingPointer<Texture> texture;
    int pivotX = 0;
    int pivotY = 0;
    // ROTATION: spins instead of swinging.
    bool cyclic = false;
    // Degrees: the ROTATION angle now, the MESH layer's fixed tilt.
    float angle = 0;
    ObjectSmartPointer<FlarePosition> flare;
    ObjectSmartPointer<PlantVisibility> visible;
    // Always drawn flipped.
    bool mirror = false;
    int skipMirrorX = NO_MIRROR_SHIFT;
    // FISH_EFFECT: the looping effect that runs from the start, owned by the
    // plant's looping list; it never ends by itself, so it stays valid.
    ParticleEffect* effect = nullptr;
    float timeMult = 1;
    // Never drawn, only hit-tested.
    bool mask = false;
};
