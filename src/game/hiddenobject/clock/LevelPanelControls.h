#pragma once

// Enters the level's information panel and clock into the control factory.
void RegisterLevelPanelControls();
