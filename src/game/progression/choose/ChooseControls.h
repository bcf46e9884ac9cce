#pragma once

// Enters the tank-choice screen in the control factory. Once, before the
// first screen is built; later calls do nothing.
void RegisterChooseControls();
