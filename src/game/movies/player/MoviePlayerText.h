#pragma once
#include "game/movies/player/MoviePlayerStaticObject.h"

class RectangleTexture;

// A text block of the movie, laid out to the object's width and rendered once
// into a texture of its own.
class MoviePlayerText : public MoviePlayerStaticObject {
public:
    MoviePlayerText(ObjectWeakPointer<XmlElement> element, int frameCount);
    ~MoviePlayerText() noexcept(false) override;

    void Draw() override;

    // "left", "right" or "center"; a report of any other names the text's id.
    static int ReadAlign(const std::string& id, const std::string& align);

private:
    ObjectSmartPointer<RectangleTexture> _texture;
};
