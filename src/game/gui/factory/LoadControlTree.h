#pragma once
#include <string>

// Builds the GUI tree of an XML file (root element "ControlContainer") and
// makes it the current one. The old tree goes when its last holder lets go:
// an entry running in it (a handler that loaded this one) holds it until it
// returns.
void LoadControlTree(const std::string& fileName);
