#pragma once
#include "Canvas.h"

#include <string>

// The pictures around the fish, each written as <folder>/<name>.png under the
// given root: wish clouds and icons, the landing net, the shadow, bubbles and hearts.
bool PaintWishes(const std::string& root);
bool PaintNet(const std::string& root);
bool PaintEffectPictures(const std::string& root);
bool PaintShadow(const std::string& file, float length);

// Writes a canvas as a PNG file.
bool Save(const Canvas& canvas, const std::string& file);
