#pragma once

// Enters the shop tutorial's panel in the game-control factory.
void RegisterTutorialControls();
