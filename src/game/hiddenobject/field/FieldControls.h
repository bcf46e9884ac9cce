#pragma once

// Enters the search field "ISpyFieldControl" in the game's control factory.
// A level screen may use it once the parts of a level are installed (SetFieldParts).
void RegisterFieldControls();
