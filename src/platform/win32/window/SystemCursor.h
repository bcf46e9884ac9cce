#pragma once

namespace win32 {

enum class SystemCursorShape { ARROW, HAND, NO };

// The system's display count: the pointer shows while it is 0 or more.
// Each call moves it by one and answers the new count.
int ShowCursor(bool show);
void SetCursor(SystemCursorShape shape);
SystemCursorShape GetCursorShape();
// Frees the shapes made so far; the window calls it before the video system
// goes, which would leave them dangling.
void ReleaseSystemCursors();

} // namespace win32
