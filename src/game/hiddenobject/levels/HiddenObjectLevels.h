#pragma once

// Enters the hidden-object level definitions ("Locations", "ObjectsVisibility")
// into the last link of the definition factory.
void RegisterHiddenObjectLevels();
