#pragma once
#include "Canvas.h"

#include <string>
#include <vector>

// The look of one fish kind. Lengths are in pixels of the picture; the body
// runs from the snout (x 0) to the root of the tail (x length), its midline at
// y 0, y growing downwards. Pictures face left, as the tank expects.
struct FishKind {
    enum class Pattern { None, Bands, Stripes, NeonLine, Waves, Spots };
    enum class Tail { Forked, Rounded, Lyre };

    struct Fin {
        float from = 0, to = 0; // where it sits along the body, as shares of the length
        float height = 0;       // in pixels
        float sweep = 0;        // how far the tip leans back, as a share of the height
        float peak = 0.3f;      // where along its base it is tallest (0..1)
    };

    std::string name;   // the kind's name in the tank ("Scalare")
    std::string stem;   // file stem of its pictures ("scalare")
    float length = 100; // snout to tail root
    float halfHeight = 20;
    float peak = 0.35f;     // where the body is deepest
    float nose = 0.6f;      // exponent of the head curve: small is blunt
    float fullness = 0.5f;  // 0 tapers like a cosine, 1 stays deep longer
    float peduncle = 0.25f; // depth of the tail root as a share of the deepest
    float backShare = 1.0f; // the back's part of the depth against the belly's
    float thickness = 0.4f; // half-width of the body as a share of its half-height
    Rgba back, belly, fin, finEdge, iris;
    Pattern pattern = Pattern::None;
    Rgba patternColour, patternColour2;
    Fin dorsal, anal;
    Tail tail = Tail::Forked;
    float tailLength = 30, tailSpan = 20;
    float ventralLength = 0;   // thread-like belly fins, when longer than 0
    float ventralDrop = 0.75f; // how steeply they hang: their drop against their length
    float pectoral = 10;
    float eyeAt = 0.14f, eyeRadius = 4;
    float tailSwing = 28, wave = 1.2f; // degrees of the tail's sweep; pixels of body undulation
    int swimFrames = 10, turnFrames = 8;
    bool dartFrames = false; // a second, faster swim cycle for bursts
};

// Where a kind's picture puts its body, and the points the template names.
struct FishFrameLayout {
    int width = 0, height = 0;
    float originX = 0, originY = 0; // canvas place of the snout's midline
    float pivot = 0;                // body x the turn spins about (the canvas centre)
    int emotionX = 0, emotionY = 0; // above the head, y counted up from the bottom
    int mouthX = 0, mouthY = 0;
};

FishFrameLayout LayOut(const FishKind& kind);

// A swim frame at cycle phase 0..1; `turn` (degrees, -180..180) spins the fish
// about the vertical axis: positive brings the head towards the viewer.
void PaintFish(Canvas& canvas, const FishKind& kind, const FishFrameLayout& layout, float phase, float turn,
               float swingFactor = 1);

const std::vector<FishKind>& FishKinds();
