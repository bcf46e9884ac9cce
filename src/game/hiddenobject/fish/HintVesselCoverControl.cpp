/*
 * Runs the lid as a cycle of four states, advanced by Update and started or turned back by the
 * message "open". Each timed state has its own progress from 0 to 1, and passing 1 leads to the
 * next state. GetOpenFraction turns state and progress into an eased share of the full swing,
 * which Draw uses as the angle. The texture changer runs beside this cycle, so the highlight may
 * change in any state.
 */
#include "game/hiddenobject/fish/HintVesselCoverControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/curves/Ease.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

constexpr float CHANGE_TIME = 1.0f / 7.0f;
constexpr float OPEN_TIME = 0.8f;
constexpr float HOLD_TIME = 3.0f;
constexpr float OPEN_DEGREES = -90.0f;
constexpr float EASE_SHARE = 0.5f;

Point ReadPoint(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL,
                "element <" + xe->GetName() + "> has no child <" + name + ">, which it needs" + xe->Place());
    if (child == NULL)
        return Point();
    return Point(child->GetIntAttribute("x"), child->GetIntAttribute("y"));
}

} // namespace

HintVesselCoverControl::HintVesselCoverControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _activeTexture(GetResourceManager().GetTexture("ispy_hint_cover_active")),
      _normalTexture(GetResourceManager().GetTexture("ispy_hint_cover")),
      _changer(new SmoothTextureChanger(_normalTexture, CHANGE_TIME)), _rotatePoint(ReadPoint(xe, "RotatePoint")),
      _openTime(OPEN_TIME), _holdTime(HOLD_TIME), _bubblesPos(ReadPoint(xe, "BubblesPos"))
{
    // Both pictures are drawn from the same pivot offset, so pictures of different sizes would not
    // line up while they cross-fade.
    ASSERT(_activeTexture->GetRect().IsEqualToHW(_normalTexture->GetRect()));
}

HintVesselCoverControl::~HintVesselCoverControl() noexcept(false) {}

// The test is written so that a value that is not a number fails it as well and gives 0, a closed
// lid.
float HintVesselCoverControl::Ease(float n)
{
    float nt = n;
    ASSERT(0 <= nt && nt <= 1);
    if (!(0 <= nt && nt <= 1))
        return 0;
    return ease(ease(nt, EASE_SHARE, EASE_SHARE), EASE_SHARE, EASE_SHARE);
}

float HintVesselCoverControl::GetOpenFraction() const
{
    switch (_coverState) {
    case CLOSED: return 0;
    case OPENING: return Ease(_openProgress);
    case OPEN: return 1;
    // Closing runs the opening curve backwards, which is what lets ReceiveMessage reverse the lid
    // without a jump.
    case CLOSING: return Ease(1 - _closeProgress);
    default: ASSERT(false); return 0;
    }
}

void HintVesselCoverControl::ReceiveMessage(const std::string& message)
{
    if (message == "open") {
        switch (_coverState) {
        case CLOSED:
            _coverState = OPENING;
            _openProgress = 0;
            _effects.Add("ISpyCoverVesselBubbles", static_cast<float>(_bubblesPos.x),
                         static_cast<float>(_bubblesPos.y));
            Sound::GetSoundSystem().PlaySample("open_vessel_cover", Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
            break;
        case OPEN: _holdProgress = 0; break;
        case CLOSING:
            _coverState = OPENING;
            // A lid a quarter of the way shut goes on from 0.75 of the opening, where the eased
            // angle is the same. Bubbles and sound belong to a start from closed and are not
            // repeated here.
            _openProgress = 1 - _closeProgress;
            break;
        // While the lid is opening, a further "open" changes nothing.
        default: break;
        }
    } else if (message == "set texture to normal") {
        _changer->ChangeTexture(_normalTexture);
    } else if (message == "set texture to active") {
        _changer->ChangeTexture(_activeTexture);
    } else {
        // Reported by the base, naming the receiver and the text.
        MessageReceiver::ReceiveMessage(message);
    }
}

void HintVesselCoverControl::Update(float dt)
{
    _changer->Update(dt);
    _effects.Update(dt);
    switch (_coverState) {
    case OPENING:
        _openProgress += dt / _openTime;
        // Progress above 1 always changes the state within the same update, so Ease doesn't
        // receive it. The time beyond 1 is dropped, not carried into the hold.
        if (_openProgress > 1) {
            _holdProgress = 0;
            _coverState = OPEN;
        }
        break;
    case OPEN:
        _holdProgress += dt / _holdTime;
        if (_holdProgress > 1) {
            _closeProgress = 0;
            _coverState = CLOSING;
        }
        break;
    case CLOSING:
        _closeProgress += dt / _openTime;
        if (_closeProgress > 1)
            _coverState = CLOSED;
        break;
    case CLOSED: break;
    default: ASSERT(false);
    }
}

void HintVesselCoverControl::Draw()
{
    // The bubbles use screen coordinates, so they are drawn before the matrix is set and lie
    // behind the lid.
    _effects.Draw();
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    device.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    device.Rotate(Vector3(0, 0, 1), OPEN_DEGREES * GetOpenFraction());
    // Drawing at minus the pivot puts the pivot on the control's screen position, so "position"
    // places the hinge and not the picture's corner.
    _changer->Draw(-_rotatePoint.x, -_rotatePoint.y);
    device.PopMatrix();
}
