#pragma once

namespace d3d8 {

// Whether the devices keep the still start of their frames (DeviceStillStart.cpp):
// on unless a test that counts what each frame fills turns it off, since a
// kept start is copied in whole instead of drawn.
void KeepStillStarts(bool on);

} // namespace d3d8
