#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

#include <string>

class ParticleEffectCollection;
namespace Stat {
class MegaBubble;
}

// What the progress bubbles share: their places in the row, their slow drift
// and the random numbers that keep the ten of a row from moving in step.
namespace BubbleLook {

constexpr int COUNT = 10;
constexpr float DIVER_ROW_Y = 15;
constexpr float COUNTER_ROW_Y = 40;
// A flying bonus this close bursts a bubble.
constexpr float BURST_DISTANCE = 50;

// A bonus arriving at hit bursts the bubble at place unless it is bursting
// already: the burst starts and the dollars' effect springs from the bubble.
void BurstIfNear(Stat::MegaBubble& burst, ParticleEffectCollection& effects, FPoint place, FPoint hit);

// Bubble index (1..COUNT) on the row from x 242 to 570 at that height.
FPoint RowPlace(int index, float y);
// The place of bubble index on the counters' row, moved at random by up to
// three pixels each way so that the row does not look ruled.
FPoint JitteredCounterPlace(int index);
// Uniform in [from, to).
float Uniform(float from, float to);

struct Drift {
    float scale;
    float dx;
    float dy;
};
// The drift at the bubble's own clock t.
Drift DriftAt(float t);

// The texture's size halved toward zero, so the picture stands centred.
int HalfWidth(UsingPointer<Texture>& texture);
int HalfHeight(UsingPointer<Texture>& texture);
UsingPointer<Texture> Picture(const std::string& name);
// The number centred both ways at (x, y) in that font and alpha.
void DrawNumber(int number, const std::string& font, float alpha, float x, float y);

} // namespace BubbleLook
