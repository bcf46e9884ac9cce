#pragma once

namespace d3d8 {

// Keeps the graphics driver's libraries, which SDL and the GL loader open
// at run time, mapped until the process ends. Unloaded at shutdown, the memory
// they keep to the end could not be traced to them: a leak check would see
// frames of no module and could tell the driver's own from the program's.
// Safe to call more than once; only the first call after a context exists
// finds the libraries.
void KeepGraphicsDriverLoaded();

} // namespace d3d8
