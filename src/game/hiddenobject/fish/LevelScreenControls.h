#pragma once

// Enters the controls of a hidden-object level's screen that stand on their
// own (the decorative fish, the hint vessel's cover, the hints counter) in the
// game link of the control factory; once, before the first level is built.
void RegisterLevelScreenControls();
