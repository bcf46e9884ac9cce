/*
 * Draws a black layer with a dialog above it, while the ModalDialogCore member keeps the state,
 * the fade rate and the dialog's root. Messages are offered to that core first; what it declines
 * is read here as "hide" or as a change to the mask. Mask messages only store values, which the
 * next drawing uses: it either fills the whole scene, or fills the area around the mask and lets
 * the textures cover the gap. The inverse mask has to come after the mask, since its size is
 * checked against it.
 */
#include "game/widgets/switched/MaskModalDialogControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/text/Float.h"
#include "game/core/geometry/Rect.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/MaskDialogReceiver.h"

#include <cstdio>

namespace {

const int LAYER_WIDTH = RenderDevice::SCENE_WIDTH;
const int LAYER_HEIGHT = RenderDevice::SCENE_HEIGHT;
const float ONE_255TH = 0.003921569f;
const int MAX_ALPHA_BYTE = 255;

// A mask that touches or crosses the edge of the scene leaves some strips around it with no size
// or a negative one. With x0 = -20, the three strips left of the mask get the width -20 and are
// skipped.
void DrawIfNotEmpty(RenderDevice& device, int x, int y, int width, int height)
{
    if (width > 0 && height > 0)
        device.DrawRect(x, y, width, height);
}

} // namespace

MaskModalDialogControl::MaskModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _dialog(*this, xe)
{
}

MaskModalDialogControl::~MaskModalDialogControl() noexcept(false)
{
    _mask = UsingPointer<Texture>();
    _maskInvert = UsingPointer<Texture>();
}

void MaskModalDialogControl::Draw()
{
    if (_dialog.GetShowingState() == ModalDialogCore::STATE_INVISIBLE)
        return;
    DrawLayer(_dialog.GetRate());
    _dialog.DrawDialog();
}

void MaskModalDialogControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    // The root is tested as well as the state, so the visitor is not handed a null control.
    if (_dialog.GetShowingState() != ModalDialogCore::STATE_INVISIBLE && _dialog.GetRoot() != NULL)
        visit(_dialog.GetRoot());
}

void MaskModalDialogControl::DrawLayer(float rate)
{
    RenderDevice& device = GetRenderDevice();
    // The core gives the alpha as a byte value, which is scaled to a share of 1: a maximum of 204
    // at rate 0.5 gives 204 * 0.5 / 255 = 0.4.
    device.PushAlpha(float(_dialog.GetMaxBlackAlpha()) * rate * ONE_255TH);
    device.PushColor(Color(0, 0, 0));
    device.EnableTexture(false);
    Point at = GetScreenPos();
    if (!_isMask) {
        device.DrawRect(at.x, at.y, LAYER_WIDTH, LAYER_HEIGHT);
        // This early way out has to undo the same pushes as the end of the method, or the black
        // and the alpha would stay on the device for whatever is drawn next.
        device.EnableTexture(true);
        device.PopColor();
        device.PopAlpha();
        return;
    }
    ASSERT(_maskInvert != NULL);
    device.PushMatrix();
    // From here on coordinates count from the control's corner, so _maskPos is relative to the
    // control too.
    device.Translate(float(at.x), float(at.y), 0);
    const int x0 = _maskPos.x, y0 = _maskPos.y;
    const Rect maskRect = _mask->GetRect();
    const int x1 = x0 + maskRect.width, y1 = y0 + maskRect.height;
    // Eight rectangles frame the mask. One of 100 by 80 at (300, 200) gives x1 = 400 and y1 = 280:
    // three rectangles end at x = 300, one lies above and one below the mask, and three start at x
    // = 400. They meet without overlapping, as translucent black drawn twice would show darker
    // bands.
    DrawIfNotEmpty(device, 0, 0, x0, y0);
    DrawIfNotEmpty(device, 0, y0, x0, y1 - y0);
    DrawIfNotEmpty(device, 0, y1, x0, LAYER_HEIGHT - y1);
    DrawIfNotEmpty(device, x0, 0, x1 - x0, y0);
    DrawIfNotEmpty(device, x0, y1, x1 - x0, LAYER_HEIGHT - y1);
    DrawIfNotEmpty(device, x1, 0, LAYER_WIDTH - x1, y0);
    DrawIfNotEmpty(device, x1, y0, LAYER_WIDTH - x1, y1 - y0);
    DrawIfNotEmpty(device, x1, y1, LAYER_WIDTH - x1, LAYER_HEIGHT - y1);
    device.EnableTexture(true);
    _mask->Draw(x0, y0);
    // The inverse mask closes the hole as _maskAlpha falls: 1 draws it with alpha 0, 0.25 with
    // 0.75, and 0 in full.
    device.PushAlpha(1.0f - _maskAlpha);
    if (_maskInvert != NULL)
        _maskInvert->Draw(x0, y0);
    device.PopAlpha();
    device.PopColor();
    device.PopAlpha();
    device.PopMatrix();
}

void MaskModalDialogControl::ReceiveMessage(const std::string& message)
{
    if (_dialog.ReceiveDialogMessage(message))
        return;
    // IsHeadCut takes the matched head off its argument, so it works on a copy; the branches below
    // then find just the parameter in text, while message stays whole for the other comparisons.
    std::string text = message;
    if (message == "hide") {
        ModalDialogCore::ShowingState state = _dialog.GetShowingState();
        // "hide" is accepted once per showing: a dialog that is invisible or already fading out
        // fails this check.
        ASSERT_TEXT(state != ModalDialogCore::STATE_INVISIBLE && state != ModalDialogCore::STATE_HIDING, "false");
        _dialog.Hide();
    } else if (String::IsHeadCut(text, MaskDialogReceiver::SET_MASK)) {
        _mask = GetResourceManager().GetTexture(text);
        _isMask = true;
    } else if (String::IsHeadCut(text, MaskDialogReceiver::SET_INVERT_MASK)) {
        ASSERT(_mask != NULL);
        ASSERT(_isMask);
        if (_mask == NULL)
            return;
        _maskInvert = GetResourceManager().GetTexture(text);
        // Both textures are drawn at the same spot over the same gap, so they must agree in height
        // and width.
        ASSERT(_maskInvert->GetRect().IsEqualToHW(_mask->GetRect()));
    } else if (message == MaskDialogReceiver::UNSET_MASK) {
        _isMask = false;
        _mask = UsingPointer<Texture>();
        _maskInvert = UsingPointer<Texture>();
    } else if (String::IsHeadCut(text, MaskDialogReceiver::SET_MASK_POS)) {
        std::string::size_type colonPos = text.find(':');
        ASSERT(colonPos != std::string::npos);
        if (colonPos == std::string::npos)
            return;
        // "120:45" has its colon at index 3, so "120" becomes x and "45" becomes y. A part without
        // a number leaves its coordinate at 0.
        int x = 0, y = 0;
        std::sscanf(text.substr(0, colonPos).c_str(), "%d", &x);
        std::sscanf(text.substr(colonPos + 1).c_str(), "%d", &y);
        _maskPos = Point(x, y);
    } else if (String::IsHeadCut(text, MaskDialogReceiver::SET_MASK_ALPHA)) {
        _maskAlpha = Float::Parse(text);
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

std::string MaskModalDialogControl::ReceiveMessageReply(const std::string& query)
{
    if (query != "get state")
        return MessageReceiver::ReceiveMessageReply(query);
    return _dialog.GetStateName();
}

// Time and mouse events go to the core whatever the state is; no test is made here.
void MaskModalDialogControl::Update(float dt) { _dialog.Update(dt); }
void MaskModalDialogControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) { _dialog.OnMouseDown(e); }
void MaskModalDialogControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) { _dialog.OnMouseUp(e); }
void MaskModalDialogControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) { _dialog.OnMouseMove(e); }
