#pragma once

// Enters the movie controls in the control factory's widget link. Once, before
// the first screen is built; later calls do nothing.
void RegisterMovieControls();
