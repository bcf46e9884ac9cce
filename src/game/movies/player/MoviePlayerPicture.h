#pragma once
#include "game/movies/player/MoviePlayerStaticObject.h"

class Texture;

// A picture of the movie's registry. It holds its texture itself, so that the
// registry emptied by another movie's load leaves it drawable.
class MoviePlayerPicture : public MoviePlayerStaticObject {
public:
    MoviePlayerPicture(ObjectWeakPointer<XmlElement> element, int frameCount);

    void Draw() override;

private:
    ObjectSmartPointer<Texture> _texture;
};
