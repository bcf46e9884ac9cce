#pragma once

// Enters the level's targets panel and the statistics screen's controls
// (the owner and its two drawing markers) in the game link of the control
// factory; once, before the first level is built.
void RegisterStatisticsScreenControls();
