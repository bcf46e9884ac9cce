#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/hiddenobject/levels/FieldTransform.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/media/textures/Texture.h"

#include <string>

// One picture of a level file as the visibility sees it: placed on the field
// and holding its texture while its values are computed, or read back from
// the cache with the values alone.
class ObjectsVisibility::Picture : public virtual Interface {
public:
    enum UnderPanel { OV_NOT_DEFINED = 0, OV_UNDER = 1, OV_NOT_UNDER = 2 };

    // A "picture" of a level file's "objects"; takes its texture and counts its opaque pixels.
    Picture(ObjectWeakPointer<XmlElement> xe, const std::string& levelFile);
    // A "picture" of the cache file.
    explicit Picture(ObjectWeakPointer<XmlElement> cached);

    // Whether the picture shows an opaque texel at the field pixel.
    bool IsOpaqueAt(int x, int y) const;
    // The middle of the centre texel on the field.
    FPoint GetFieldCenter() const;
    void SetUnderPanel(bool under);
    // The cache element, without its "id".
    ObjectSmartPointer<XmlElement> ToXml() const;
    void DropTexture();

    const std::string& GetObjectId() const { return _objectId; }
    bool IsVisible() const { return _visible; }
    bool IsEnabled() const { return _enabled; }
    bool IsHint() const { return _hint; }
    float GetVisiblePixels() const { return _visiblePixels; }
    float GetOpaquePixels() const { return _opaquePixels; }
    void AddVisiblePixel() { _visiblePixels += 1; }
    Point GetCenter() const { return Point(_centerX, _centerY); }
    UnderPanel GetUnderPanel() const { return _underPanel; }
    // The field rectangle the picture can cover: left, bottom, right, top.
    void GetFieldBounds(int& left, int& bottom, int& right, int& top) const;

private:
    void ComputeOpaquePixels();
    bool IsTexelOpaque(const Point& texel) const;

    float _visiblePixels = 0;
    float _opaquePixels = 0;
    UsingPointer<Texture> _texture;
    // The same texture while the use above lasts: asked once per field pixel,
    // it goes without the link checks.
    Texture* _opacity = nullptr;
    float _x = 0;
    float _y = 0;
    float _angle = 0;
    float _xZoom = 0;
    float _yZoom = 0;
    bool _enabled = false;
    bool _visible = false;
    bool _hint = false;
    Color _colour;
    std::string _objectId;
    int _centerX = 0;
    int _centerY = 0;
    UnderPanel _underPanel = OV_NOT_DEFINED;
    int _width = 0;
    int _height = 0;
    // Where the picture lies, fixed once it is read.
    FieldTransform _transform{FPoint(), 0, 1, 1, 0, 0};
};

// A panel drawn over the scene; what lies under its opaque pixels is not seen.
class ObjectsVisibility::TopTexture : public virtual Interface {
public:
    explicit TopTexture(ObjectWeakPointer<XmlElement> xe);
    bool IsOpaqueAt(int x, int y) const;

private:
    int _x;
    int _y;
    UsingPointer<Texture> _texture;
};
