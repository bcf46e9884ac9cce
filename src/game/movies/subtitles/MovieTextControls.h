#pragma once

// Enters the subtitle control in the control factory's own table, where the
// playlists' and screens' elements name it. Once; later calls do nothing.
void RegisterMovieTextControls();
