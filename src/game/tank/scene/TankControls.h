#pragma once

// Enters the tank's controls in the control factory; once, before the first
// screen that holds a tank is built.
void RegisterTankControls();
