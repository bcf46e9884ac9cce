/*
 * Flies one icon at a time along a keyed path while scaling it, and sends a message at the end.
 * The constructor builds curves for x, y and size over the share of the flight, 0 to 1; Start puts
 * in the real starting point, Update advances the share and Draw reads the curves at it. Holding a
 * texture is what marks a flight as running.
 */
#include "game/widgets/basket/IntoBasketMover.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// The icon leaves at its full size from the place the flight starts.
constexpr float START_SIZE = 1.0f;
constexpr float LAST_KEY_TIME = 1.0f;

} // namespace

IntoBasketMover::IntoBasketMover(ObjectWeakPointer<XmlElement> xe)
    : _wholeTime(xe->GetFloatAttribute("wholeTime")), _range(xe->GetFloatAttribute("range"))
{
    ASSERT(_wholeTime > 0.0f);
    ASSERT(0.0f < _range && _range < 1.0f);
    float prevTime = 0;
    // The zeros for x and y only hold the place of key 0, which Start overwrites.
    _xSpline.AddKey(0, prevTime);
    _ySpline.AddKey(0, prevTime);
    _sizeSpline.AddKey(START_SIZE, prevTime);
    for (ObjectWeakPointer<XmlElement> key = xe->GetFirstChildElement("key"); key != NULL;
         key = key->GetNextElement("key")) {
        float time = key->GetFloatAttribute("time");
        // Time 0 is taken by the key above, so the data's first key must come later.
        ASSERT(time > prevTime);
        float size = key->GetFloatAttribute("size");
        ASSERT(size > 0);
        _xSpline.AddKey(key->GetFloatAttribute("x"), time);
        _ySpline.AddKey(key->GetFloatAttribute("y"), time);
        _sizeSpline.AddKey(size, time);
        prevTime = time;
    }
    // Makes the curves span the whole flight, and also demands at least one key.
    ASSERT(prevTime == 1.0f);
    // The size never depends on where the flight starts; the x and y tangents do.
    _sizeSpline.CalculateGradient(false);
}

void IntoBasketMover::Start(UsingPointer<Texture> texture, Point origin, const std::string& receiver,
                            const std::string& message)
{
    ASSERT(_texture == NULL);
    ASSERT(texture != NULL);
    _texture = texture;
    _xSpline.keys[0].value = static_cast<float>(origin.x);
    _ySpline.keys[0].value = static_cast<float>(origin.y);
    // The tangents depend on the first key's value, so they are computed again after it changes.
    _xSpline.CalculateGradient(false);
    _ySpline.CalculateGradient(false);
    _receiver = receiver;
    _message = message;
    _time = 0;
}

void IntoBasketMover::Update(float dt)
{
    if (_texture == NULL)
        return;
    // With a whole time of 2 seconds, a step of 0.5 adds 0.25.
    _time += dt / _wholeTime;
    if (_time < LAST_KEY_TIME)
        return;
    // Idle before telling anybody: the receiver may start the next flight.
    _texture = ObjectWeakPointer<Texture>();
    MessageServer::SendMessage(_receiver, _message);
}

void IntoBasketMover::Draw(Point origin)
{
    if (_texture == NULL)
        return;
    ASSERT(0.0f <= _time && _time <= 1.0f);
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    // Moved first, then scaled, and drawn at 0, 0: the icon shrinks towards its corner, and the
    // path is that corner's.
    device.Translate(static_cast<float>(origin.x) + _xSpline.GetValue(_time),
                     static_cast<float>(origin.y) + _ySpline.GetValue(_time), 0);
    device.ScaleUniform(_sizeSpline.GetValue(_time));
    _texture->Draw(0, 0);
    device.PopMatrix();
}
