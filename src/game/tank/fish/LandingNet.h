#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/UsingPointer.h"

class Texture;

// The net that lifts a sold fish out of the tank, drawn in two layers: the
// back before the fish and the front after it, so the fish is seen inside.
class LandingNet {
public:
    // Takes the textures "sa4ok", "sa4ok_up", "net" and "net_up" into use.
    LandingNet();

    void SetPosition(FPoint position) { _position = position; }
    // Twice without DrawFront in between fails the check "!_back".
    void DrawBack();
    // Only after DrawBack; otherwise nothing.
    void DrawFront();

private:
    UsingPointer<Texture> _net;
    UsingPointer<Texture> _netUp;
    UsingPointer<Texture> _handle;
    UsingPointer<Texture> _handleUp;
    bool _back = false;
    FPoint _position;
    FPoint _anchor;
};
