#include "game/tank/menu/BubblesBackGround.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/geometry/Random.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// A random draw over a range comes out up to this much below the range's
// lower end (the draw scales by the range less this margin), so a range must
// stay this far above 0 for every pause and every speed to be positive.
constexpr float RANDOM_MARGIN = 0.001f;

int BlendModeOf(const std::string& name)
{
    if (name == "add")
        return RenderDevice::BLEND_ADDITIVE;
    if (name == "alpha")
        return RenderDevice::BLEND_NORMAL;
    if (name == "multiply")
        return RenderDevice::BLEND_MULTIPLY;
    REPORT_ERROR("BubblesBackGround: unknown blendMode \"" + name + "\" (\"add\", \"alpha\" or \"multiply\")");
    return RenderDevice::BLEND_NORMAL;
}

std::string Number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Before the column fills, every bubble must rise and every emitter must wait
// a while; otherwise the filling would never end.
bool CheckRange(const char* minName, float minimum, const char* maxName, float maximum)
{
    if (minimum > RANDOM_MARGIN && maximum >= minimum)
        return true;
    REPORT_ERROR(std::string("BubblesBackGround: the range ") + minName + " " + Number(minimum) + " to " + maxName +
                 " " + Number(maximum) + " must start above " + Number(RANDOM_MARGIN) + " and not fall");
    return false;
}

} // namespace

BubblesBackGround::BubblesBackGround(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    FailureContext context("the <BubblesBackGround> element");
    ASSERT(xe != NULL);
    ObjectWeakPointer<XmlElement> description = xe->GetFirstChildElement("description");
    ASSERT_TEXT(description != NULL, "BubblesBackGround without its \"description\" child");
    ObjectWeakPointer<XmlElement> scale = xe->GetFirstChildElement("scale");
    ASSERT_TEXT(scale != NULL, "BubblesBackGround without its \"scale\" child");
    if (description == NULL || scale == NULL)
        return;
    ReadDescription(description);
    ReadScale(scale);
    for (Emitter& emitter : _emitters)
        Prefill(emitter);
}

BubblesBackGround::~BubblesBackGround() noexcept(false) {}

void BubblesBackGround::ReadDescription(ObjectWeakPointer<XmlElement> description)
{
    _texture = GetResourceManager().GetTexture(description->GetStringAttribute("textureId"));
    _width = description->GetIntAttribute("width");
    _height = description->GetIntAttribute("height");
    _minPause = description->GetFloatAttribute("minPause");
    _maxPause = description->GetFloatAttribute("maxPause");
    _minSpeed = description->GetFloatAttribute("minSpeed");
    _maxSpeed = description->GetFloatAttribute("maxSpeed");
    _amplitude = description->GetFloatAttribute("amplitude");
    _period = description->GetFloatAttribute("period");
    _blendMode = BlendModeOf(description->GetStringAttribute("blendMode"));
    int emitters = description->GetIntAttribute("emitters");
    bool pausesEnd = CheckRange("minPause", _minPause, "maxPause", _maxPause);
    bool bubblesRise = CheckRange("minSpeed", _minSpeed, "maxSpeed", _maxSpeed);
    ASSERT_TEXT(emitters >= 0, "BubblesBackGround: emitters " + std::to_string(emitters) + " is below 0");
    // Refused ranges leave no emitter to fill, should the report return.
    if (pausesEnd && bubblesRise && emitters > 0)
        _emitters.resize(std::size_t(emitters));
}

// The first "range" and every element after it, whatever its name.
void BubblesBackGround::ReadScale(ObjectWeakPointer<XmlElement> scale)
{
    ObjectWeakPointer<XmlElement> range = scale->GetFirstChildElement("range");
    ASSERT_TEXT(range != NULL, "BubblesBackGround: its \"scale\" has no \"range\"");
    // Bubbles without a size profile could not be drawn.
    if (range == NULL)
        _emitters.clear();
    for (; range != NULL; range = range->GetNextElement())
        _scaleRanges.emplace_back(range->GetFloatAttribute("min"), range->GetFloatAttribute("max"));
}

BubblesBackGround::Bubble BubblesBackGround::NewBubble(float height)
{
    float speed = NewSpeed();
    return Bubble{speed, height, NewProfile()};
}

float BubblesBackGround::NewSpeed() { return _minSpeed + RandomFloat(_maxSpeed - _minSpeed); }

SplinePath<float> BubblesBackGround::NewProfile()
{
    SplinePath<float> profile;
    for (const std::pair<float, float>& range : _scaleRanges)
        profile.addKey(range.first + RandomFloat(range.second - range.first));
    profile.CalculateGradient(false);
    return profile;
}

float BubblesBackGround::NewInterval() { return _minPause + RandomFloat(_maxPause - _minPause); }

void BubblesBackGround::Prefill(Emitter& emitter)
{
    std::vector<Bubble>& bubbles = emitter.bubbles;
    bubbles.push_back(NewBubble(0));
    emitter.pause = NewInterval();
    // Until the oldest bubble would pass the top before the next one is due.
    while (bubbles.front().height + bubbles.front().speed * emitter.pause < float(_height)) {
        for (Bubble& bubble : bubbles)
            bubble.height += bubble.speed * emitter.pause;
        bubbles.push_back(NewBubble(0));
        emitter.pause = NewInterval();
    }
    float r = RandomFloat(_minPause);
    for (Bubble& bubble : bubbles)
        bubble.height += bubble.speed * r;
    emitter.pause -= r;
}

void BubblesBackGround::Update(float dt)
{
    dt = std::min(dt, LONGEST_STEP);
    for (Emitter& emitter : _emitters) {
        std::vector<Bubble>& bubbles = emitter.bubbles;
        for (Bubble& bubble : bubbles)
            bubble.height += dt * bubble.speed;
        bubbles.erase(std::remove_if(bubbles.begin(), bubbles.end(),
                                     [this](const Bubble& bubble) { return bubble.height > float(_height); }),
                      bubbles.end());
        emitter.pause -= dt;
        if (emitter.pause < 0) {
            // Born where it would be had it come out when it was due. The
            // draws go speed, interval, profile: the order the columns were
            // tuned with.
            float speed = NewSpeed();
            float overdue = emitter.pause;
            emitter.pause += NewInterval();
            bubbles.push_back(Bubble{speed, -speed * overdue, NewProfile()});
        }
    }
}

float BubblesBackGround::EmitterX(int emitter) const
{
    // A single emitter has no spread: it stands at the left edge.
    int count = int(_emitters.size());
    if (count <= 1)
        return 0;
    return float(_width) * float(emitter) / float(count - 1);
}

void BubblesBackGround::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.SetBlendMode(_blendMode);
    device.PushMatrix();
    Point screen = GetScreenPos();
    device.Translate(float(screen.x), float(screen.y), 0);
    Rect picture = _emitters.empty() ? Rect() : _texture->GetRect();
    for (std::size_t e = 0; e < _emitters.size(); ++e) {
        float x = EmitterX(int(e));
        for (const Bubble& bubble : _emitters[e].bubbles) {
            device.PushMatrix();
            device.Translate(x + _amplitude * std::sin(bubble.height / _period), bubble.height, 0);
            device.ScaleUniform(bubble.scale.getGlobalFrame(bubble.height / float(_height)));
            device.Translate(-float(picture.width) / 2, -float(picture.height) / 2, 0);
            _texture->Draw(0, 0);
            device.PopMatrix();
        }
    }
    device.PopMatrix();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}
