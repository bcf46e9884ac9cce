#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/curves/SwayOscillator.h"
#include "game/core/objects/UsingPointer.h"

#include <array>
#include <string>

class Texture;
class TextureMesh;
class XmlElement;

// One letter of the title logo: a wobbling water bubble (its back, the letter
// swinging inside it, its front highlight) that drops in while it grows and
// becomes opaque.
class Bubble {
public:
    // How far below its place (before scaling) a bubble starts: 200 (1 - cos 1).
    static constexpr float DROP = 200.0f;

    // A "bubble" element of the logo.
    explicit Bubble(ObjectWeakPointer<XmlElement> xe);

    void Update(float dt);
    // At an appearance progress, clamped to [0, 1]: invisible, half size and
    // lower at 0; opaque, full size and in place at 1.
    void Draw(float progress);

private:
    // The bubble's back and front are drawn through the same grid, laid out
    // for one size: both must have it.
    void CheckSameSize(ObjectWeakPointer<XmlElement> xe);
    UsingPointer<Texture> OptionalTexture(ObjectWeakPointer<XmlElement> xe, const char* name);

    Point _position;
    Point _centre;
    Point _letterCorner;
    UsingPointer<Texture> _bottom;
    UsingPointer<Texture> _letter;
    UsingPointer<Texture> _up;
    ObjectSmartPointer<TextureMesh> _mesh;
    // Grid points (0..1, 0..1); the last column and row stay.
    using Wobbles = std::array<std::array<SwayOscillator, 2>, 2>;
    static Wobbles MakeWobbles(ObjectWeakPointer<XmlElement> xe);
    Wobbles _wobble;
    SwayOscillator _swing;
};
