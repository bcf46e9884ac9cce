#include "TutorialSounds.h"

#include "game/gui/SoundsHeard.h"

TutorialSounds::TutorialSounds() : _sounds(std::make_unique<SoundsHeard>(std::vector<std::string>{"hint_show"})) {}

TutorialSounds::~TutorialSounds() = default;

bool TutorialSounds::HeardShow() { return !_sounds->Heard().empty(); }
