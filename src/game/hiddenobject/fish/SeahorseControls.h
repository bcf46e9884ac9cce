#pragma once

// Enters the level screen's seahorse container, "FishContainerControl", in
// the game's control factory; once.
void RegisterSeahorseControls();
