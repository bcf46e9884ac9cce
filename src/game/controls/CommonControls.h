#pragma once

// Enters the common controls in the control factory; once, before the first
// screen is built.
void RegisterCommonControls();
