#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

#include <string>

// One entry of the credits column: a picture when it has one, else a text
// line in its font when the text is not empty, else a gap.
struct CreditsItem {
    std::string text;
    std::string font;
    float height = 0;
    UsingPointer<Texture> texture;
};
