#pragma once
#include "game/media/render/DeviceVertex.h"
#include "game/media/render/DrawnShape.h"

#include "game/core/geometry/Rect.h"

#include <string>
#include <vector>

namespace d3d8 {
class IDirect3DDevice8;
}

// What the frames draw, kept only while a reader asks for it: every text
// and every quad in drawing order, where it landed in the scene. A reader
// that checks each text against what it stands on reads it between frames;
// each frame starts it anew.
namespace DrawnShapes {

void Keep(bool keep);
bool IsKept();
// The shapes of the frame drawn last, or of the one being drawn.
const std::vector<DrawnShape>& Get();

// The render device's side.
void StartFrame();
// A clip rectangle under the device's world transform, and its end.
void PushClip(d3d8::IDirect3DDevice8& device, const Rect& window);
void PopClip();
// A quad of four vertices (a triangle strip) under the device's world transform.
void AddQuad(d3d8::IDirect3DDevice8& device, const DeviceVertex* vertices);
// A line of text whose box runs from the origin of the device's world
// transform across width and up height.
void AddText(d3d8::IDirect3DDevice8& device, const std::string& text, const std::string& font, int width, int height,
             float alpha);

} // namespace DrawnShapes
