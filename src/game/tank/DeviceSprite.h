#pragma once
#include "game/core/Point.h"
#include "game/core/SwayOscillator.h"
#include "game/core/UsingPointer.h"
#include "game/media/Texture.h"
#include "game/media/TextureMesh.h"

#include <memory>
#include <vector>

// The small moving pictures a device is made of: a still picture, a propeller
// spinning in perspective, and the feeder's wobbling crumbs. The holder updates
// them once a frame and draws them in its own transform.
class DeviceSprite {
public:
    virtual ~DeviceSprite() noexcept(false) = default;
    virtual void Draw() = 0;
    virtual void Update(float) {}

    void SetPosition(Point position) { _position = position; }
    Point GetPosition() const { return _position; }

protected:
    Point _position;
};

// A picture at its position.
class DeviceStillSprite : public DeviceSprite {
public:
    explicit DeviceStillSprite(UsingPointer<Texture> texture) : _texture(texture) {}
    void Draw() override;

private:
    UsingPointer<Texture> _texture;
};

// A picture spinning about its pivot, tilted about y and then x so that it
// looks like a propeller seen at an angle; speed is in turns per second and
// its sign gives the direction.
class DeviceRotate3D : public DeviceSprite {
public:
    DeviceRotate3D(UsingPointer<Texture> texture, int pivotX, int pivotY, float angleX, float angleY, float speed);
    void Draw() override;
    void Update(float dt) override;

private:
    UsingPointer<Texture> _texture;
    float _angleX;
    float _angleY;
    int _pivotX;
    int _pivotY;
    float _phase = 0;
    float _speed;
};

// Food crumbs: one picture whose four corners wobble each on its own circle.
class DeviceCrumbs : public DeviceSprite {
public:
    DeviceCrumbs(UsingPointer<Texture> texture, float shift);
    void Draw() override;
    void Update(float dt) override;

private:
    void PlaceCorners();

    std::unique_ptr<TextureMesh> _mesh;
    // Column by column, two corners each.
    std::vector<SwayOscillator> _sways;
};
