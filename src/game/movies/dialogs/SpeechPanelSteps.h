#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"

class FlarePosition;
class Texture;
struct PersDialogMessage;

// What every control that shows speech-panel steps does alike: the character
// dialogues and the shop's tutorial build their steps' panels and run their
// fades the same way, so a change to either look stays the same in both.
namespace SpeechPanelSteps {

// Gives a step without a panel mesh of its own one over the panel picture (one
// column, six rows), then bends it for the step's speaker and height.
void GivePanelMesh(PersDialogMessage& msg, UsingPointer<Texture> panel);

// Advances a fade that runs once; one that has run out goes. True on the
// update it ran out, for the owner to settle what it was fading.
bool AdvanceFade(ObjectSmartPointer<FlarePosition>& fade, float dt);

// Advances the fade that brings a step in; the step's arrival is heard as it
// starts to show, after any pause before it.
void AdvanceAppearingFade(ObjectSmartPointer<FlarePosition>& fade, float dt);

} // namespace SpeechPanelSteps
