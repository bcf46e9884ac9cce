#pragma once

// Enters the controls of tank selection, the shop, cups, players and the
// tutorial in the control factory's links. Once, before the first screen is
// built; later calls do nothing.
void RegisterProgressionControls();
