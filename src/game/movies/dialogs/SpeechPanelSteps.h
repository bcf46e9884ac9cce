#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"

#include <string>
#include <vector>

class FlarePosition;
class RenderDevice;
class Texture;
struct PersDialogMessage;

// What every control that shows speech-panel steps does alike: the character
// dialogues and the shop's tutorial build their steps' panels, run their
// fades and draw their panels the same way, so a change to either look stays
// the same in both.
namespace SpeechPanelSteps {

// The buttons stand this far from the panel's origin, toward the side away
// from the speaker.
inline constexpr int PANEL_TEXT_SHIFT = 25;
// How far an avatar slides in and out.
inline constexpr float AVATAR_SLIDE_X = 40.0f;
inline constexpr float AVATAR_SLIDE_Y = 20.0f;
// An incoming panel fades in over the second half of the step's fade, an
// outgoing one over the first half; the outgoing avatar waits 0.3 of it.
inline constexpr float INCOMING_PANEL_DELAY = 0.5f;
inline constexpr float INCOMING_PANEL_SPEED = 2.0f;
inline constexpr float OUTGOING_PANEL_SPEED = 2.0f;
inline constexpr float OUTGOING_AVATAR_DELAY = 0.3f;

// Gives a step without a panel mesh of its own one over the panel picture (one
// column, six rows), then bends it for the step's speaker and height.
void GivePanelMesh(PersDialogMessage& msg, UsingPointer<Texture> panel);

// Advances a fade that runs once; one that has run out goes. True on the
// update it ran out, for the owner to settle what it was fading.
bool AdvanceFade(ObjectSmartPointer<FlarePosition>& fade, float dt);

// Advances the fade that brings a step in; the step's arrival is heard as it
// starts to show, after any pause before it.
void AdvanceAppearingFade(ObjectSmartPointer<FlarePosition>& fade, float dt);

// How far the step's text moves from the middle of its panel, away from the
// speaker: half of what the speaker's picture (its back, backWidth wide from
// backX in the panel's frame) covers of the panel, so that a centred text
// stands in the middle of the part left free; 0 when it stands outside.
int TextShift(const PersDialogMessage& msg, int backX, int backWidth);

// Writes the text lines given for the step, then, after one empty line, the
// step's description, each line centred on the middle of the step's panel,
// from the panel's height down.
void DrawPanelText(RenderDevice& device, const PersDialogMessage& msg, const std::vector<std::string>& textLines);

} // namespace SpeechPanelSteps
