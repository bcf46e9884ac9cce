#pragma once

// Enters the game widgets in the control factory's links: those the factory
// knows itself and those of its widget link. Once, before the first screen is
// built; later calls do nothing.
void RegisterGameWidgets();
