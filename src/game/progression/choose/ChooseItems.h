#pragma once

// Enters the cups and the cassette into the tank-choice screen, which makes
// them from its "cupItem" and "cassetItem" elements.
void RegisterChooseItems();
