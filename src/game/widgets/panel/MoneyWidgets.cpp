/*
 * Shows the player's money as a running counter, as a panel whose picture widens to fit its texts,
 * and as a choice between two child templates. All of them poll stored variables in Update, with
 * no notification when an amount changes. The counter also shares a stored old amount with its
 * successors: the constructor reads it to decide whether to count, and a finished count and the
 * destructor write it back. The panel measures its texts once, in its constructor, and sets its
 * layout from them.
 */
#include "game/widgets/panel/AlignName.h"
#include "game/widgets/panel/IfMoneyControl.h"
#include "game/widgets/panel/MoneyControl.h"
#include "game/widgets/panel/MoneyCounter.h"
#include "game/widgets/panel/StretchPanelControl.h"
#include "game/storage/store/DevelopmentModeKey.h"
#include "game/widgets/MainScreenScriptReceiver.h"
#include "game/widgets/PlayerRecordKeys.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

constexpr int ALIGN_LEFT = 0;
constexpr int ALIGN_RIGHT = 1;
constexpr int MONEY_WIDGETS_ALIGN_CENTER = 2;
// A change while the screen is shown counts over this time, silently.
constexpr float QUICK_COUNT_TIME = 0.5f;
const char* const COUNTER_SAMPLE = "counter";

// Shared by the counter and the panel's caption, so that amounts look the same in both.
std::string MoneyText(int amount)
{
    return GetStringResource("MoneyPrefix") + IntToString(amount) + GetStringResource("MoneySuffix");
}

// Half away from zero, as a count shows its in-between amounts.
int RoundHalfAway(float value) { return value >= 0 ? static_cast<int>(value + 0.5f) : static_cast<int>(value - 0.5f); }

} // namespace

// MoneyCounter

MoneyCounter::MoneyCounter(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> options = xe->GetFirstChildElement("options");
    std::string variableName = options->GetStringAttribute("variableName");
    PermanentStorage::GetLocalIntOrDef(variableName, 0);
    _variable =
        ObjectSmartPointer<PermanentVariableOrDef<Local, int>>(new PermanentVariableOrDef<Local, int>(variableName, 0));
    std::string oldValueName = options->GetStringAttribute("oldValueStoreTo");
    _oldValue = ObjectSmartPointer<PermanentVariable<Local, int>>(new PermanentVariable<Local, int>(oldValueName));
    _font = options->GetStringAttribute("font");
    if (options->HasAttribute("prefixResourceName"))
        ASSERT_TEXT(options->GetStringAttribute("prefixResourceName") == "MoneyPrefix",
                    "optionsXml->GetStringAttribute(\"prefixResourceName\") == \"MoneyPrefix\"");
    int money = GetMoney();
    // A count starts for a rise alone: a stored 100 with 150 now counts up from 100, while a fall,
    // or a name with nothing stored yet, shows the current amount at once. The check for the name
    // comes first, so that an undefined value is not read.
    if (PermanentStorage::IsLocalNameDefined(oldValueName) && _oldValue->GetValue() < money) {
        _countingFlare =
            ObjectSmartPointer<FlarePosition>(new FlarePosition(xe->GetFirstChildElement("CountingFlare")));
        _countingFlare->SetSampleName(COUNTER_SAMPLE);
        _startValue = _shownValue = _oldValue->GetValue();
    } else {
        _startValue = _shownValue = money;
        _oldValue->SetValue(money);
    }
}

// Stores the current amount even when a count is still running, so the next counter does not
// repeat a rise that was cut short.
MoneyCounter::~MoneyCounter() noexcept(false) { _oldValue->SetValue(GetMoney()); }

void MoneyCounter::Update(float dt)
{
    int money = GetMoney();
    if (_countingFlare == NULL) {
        // _startValue holds the last settled amount, so this catches falls as well as rises. The
        // new flare gets its first time step in the next call.
        if (money != _startValue) {
            _countingFlare = ObjectSmartPointer<FlarePosition>(new FlarePosition(QUICK_COUNT_TIME, true, 0, 0, 0));
            // A finished count leaves its last in-between amount in _shownValue. Without this
            // reset that stale number would appear until the new flare starts to move the amount.
            _shownValue = _startValue;
        }
        return;
    }
    _countingFlare->Update(dt);
    if (_countingFlare->IsFlaring()) {
        // The target is read afresh in each update, so money that changes during a count bends it
        // towards the new amount. From 100 to 150 at phase 0.5 the text shows 125.
        _shownValue =
            _startValue + RoundHalfAway(static_cast<float>(money - _startValue) * _countingFlare->GetFlarePhase());
    } else if (_countingFlare->HasFlared()) {
        // Settles the count: the new amount becomes the base for the next comparison and is
        // stored, and dropping the flare lets the next change start a count of its own.
        _startValue = money;
        _oldValue->SetValue(money);
        _countingFlare = ObjectSmartPointer<FlarePosition>();
    }
}

int MoneyCounter::GetShownAmount() const
{
    // With no count pending the text follows the variable directly; _shownValue matters just while
    // a flare exists and has not finished.
    if (_countingFlare == NULL || _countingFlare->HasFlared())
        return GetMoney();
    return _shownValue;
}

std::string MoneyCounter::GetText() const { return MoneyText(GetShownAmount()); }

float MoneyCounter::GetGlow() const
{
    if (!IsCounting())
        return 0;
    // A parabola over the phase: 0 at both ends, 1 at phase 0.5, and 0.75 at phase 0.25, from 4 *
    // (0.25 - 0.0625).
    float off = _countingFlare->GetFlarePhase() - 0.5f;
    return 4 * (0.25f - off * off);
}

void MoneyCounter::DrawAt(Point position)
{
    std::string text = GetText();
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_font);
    device.DrawString(position, text, 1.0f, MONEY_WIDGETS_ALIGN_CENTER, false);
    if (!IsCounting())
        return;
    // The glow is the same text drawn once more on top, so font, position and alignment must match
    // the first pass.
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.PushAlpha(GetGlow());
    device.DrawString(position, text, 1.0f, MONEY_WIDGETS_ALIGN_CENTER, false);
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

// MoneyControl

MoneyControl::MoneyControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _counter(xe)
{
}

// StretchPanelControl

StretchPanelControl::Money::Money(ObjectWeakPointer<XmlElement> xe)
    : MoneyCounter(xe), _position(xe->GetIntAttribute("x"), xe->GetIntAttribute("y")),
      _beforeX(xe->GetIntAttribute("beforeX"))
{
}

StretchPanelControl::Text::Text(ObjectWeakPointer<XmlElement> xe)
    : _position(xe->GetIntAttribute("x"), xe->GetIntAttribute("y")), _beforeX(xe->GetIntAttribute("beforeX")),
      _align(ALIGN_LEFT), _font(xe->GetStringAttribute("font"))
{
    // The caption is fixed here. When it shows an amount, later changes of that variable do not
    // reach it, unlike the counter beside it.
    if (xe->HasAttribute("id"))
        _text = GetStringResource(xe->GetStringAttribute("id"));
    else
        _text = MoneyText(PermanentStorage::GetLocalInt(xe->GetStringAttribute("variable")));
    std::string align = xe->GetStringAttributeOrDef("align", "left");
    ASSERT_TEXT(AlignName::Parse(align, _align), "the <" + xe->NameRef() + "> of the money panel has the align \"" +
                                                     align + "\", not \"left\", \"right\" or \"center\"");
}

void StretchPanelControl::Text::Draw() const
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_font);
    device.DrawString(_position, _text, 1.0f, _align, false);
}

// The position is the anchor of the alignment, not the left edge: at x 100 with a width of 40 the
// right edge is 140 for left, 120 for center and 100 for right.
int StretchPanelControl::Text::RightEdge() const
{
    int width = GetRenderDevice().GetTextWidth(_font, _text);
    switch (_align) {
    case ALIGN_RIGHT: return _position.x;
    case MONEY_WIDGETS_ALIGN_CENTER: return _position.x + width / 2;
    default: return _position.x + width;
    }
}

namespace {

// Six columns of cells have seven lines of points, 0 to 6, which is why the loops in StretchAt
// include the upper bound.
constexpr int PANEL_COLUMNS = 6;
constexpr int PANEL_ROWS = 1;

} // namespace

StretchPanelControl::StretchPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), _text(xe->GetFirstChildElement("text")),
      _money(xe->GetFirstChildElement("invisibleText"))
{
    UsingPointer<Texture> texture =
        GetResourceManager().GetTexture(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId"));
    _mesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(texture, PANEL_COLUMNS, PANEL_ROWS, 1.0f, 1.0f));
    // How far the caption runs past its limit; zero or less means that it fits and nothing is
    // stretched.
    int captionOverflow = _text.RightEdge() - _text._beforeX;
    int moneyWidth = GetRenderDevice().GetTextWidth(_money.GetFont(), _money.GetText());
    // Half the width lies right of the centre: a width of 60 at x 100 with the limit 120 overflows
    // by 10. Taking this before the caption step is sound, because that step moves the centre and
    // the limit alike.
    int moneyOverflow = moneyWidth / 2 + _money._position.x - _money._beforeX;
    // The right part of the picture stays where the data put it: the panel
    // grows to the left.
    if (captionOverflow > 0) {
        StretchAt(*_mesh.operator->(), captionOverflow, _text._position.x);
        // The amount sits to the right of the widened strip and has to move with it, or it would
        // no longer match its place in the picture.
        _money._position.x += captionOverflow;
        _position.x -= captionOverflow;
    }
    if (moneyOverflow > 0) {
        // The amount is centred, so room is added on both sides. With an overflow of 10 the
        // picture widens by 20 and the centre moves by 10: the text's right edge goes from 130 to
        // 140, and the limit from 120 to 140. The x passed in already includes the shift from the
        // caption step.
        StretchAt(*_mesh.operator->(), 2 * moneyOverflow, _money._position.x);
        _money._position.x += moneyOverflow;
        _position.x -= 2 * moneyOverflow;
    }
}

StretchPanelControl::~StretchPanelControl() noexcept(false) {}

void StretchPanelControl::StretchAt(TextureMesh& mesh, int amount, int x)
{
    for (int i = 0; i <= PANEL_COLUMNS; ++i) {
        if (mesh.GetPoint(i, 0)._x <= static_cast<float>(x))
            continue;
        for (int column = i; column <= PANEL_COLUMNS; ++column)
            for (int row = 0; row <= PANEL_ROWS; ++row)
                mesh.GetPoint(column, row)._x += static_cast<float>(amount);
        return;
    }
    ASSERT_TEXT(false, "the panel's picture has no column right of x " + std::to_string(x) + " to widen at");
}

bool StretchPanelControl::IsMouseInside()
{
    Point p = GetLastMousePos() - GetScreenPos();
    return _mesh->GetTexture()->IsOpaquePixel(p.x, p.y);
}

void StretchPanelControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // Children get the press first; one that captures the mouse keeps the panel from taking it.
    FixedChildrenListControl::OnMouseDown(e);
    if (e->IsMouseCaptured())
        return;
    ASSERT(!_isMouseCapturedByThis);
    if (IsMouseInside()) {
        e->SetMouseCaptured();
        _isMouseCapturedByThis = true;
    }
}

void StretchPanelControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Must come before the hit test below, since IsMouseInside works from the remembered position
    // and not from the event.
    RememberMousePos(e->GetMousePos());
    FixedChildrenListControl::OnMouseMove(e);
    if (e->IsMouseCaptured()) {
        // The panel's own capture is confirmed on each move and ends the handling here. With a
        // capture held elsewhere, the move goes on to the hover test.
        if (_isMouseCapturedByThis) {
            e->ConfirmCapture();
            return;
        }
    } else {
        ASSERT(!_isMouseCapturedByThis);
    }
    if (!e->IsMouseHandled() && IsMouseInside())
        e->SetMouseHandled();
}

void StretchPanelControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    if (!e->IsMouseCaptured()) {
        ASSERT(!_isMouseCapturedByThis);
        return;
    }
    // The capture belongs to another control, which has to release it itself.
    if (!_isMouseCapturedByThis)
        return;
    e->ReleaseCapture();
    _isMouseCapturedByThis = false;
    // Outside development mode the click is still captured and released, but sends nothing.
    if (PermanentStorage::GetGlobalBoolOrDef(DevelopmentModeKey::DEV, false))
        MessageServer::SendMessage(MainScreenScriptReceiver::LUA_NAME, MainScreenScriptReceiver::MONEY_PRESSED);
}

void StretchPanelControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    device.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    _mesh->Draw();
    _text.Draw();
    _money.Draw();
    device.PopMatrix();
    // Children are drawn after the pop, so the panel's shift does not apply to them, and they lie
    // over the picture and texts.
    FixedChildrenListControl::Draw();
}

void StretchPanelControl::Update(float dt)
{
    FixedChildrenListControl::Update(dt);
    _money.Update(dt);
}

// IfMoneyControl

IfMoneyControl::IfMoneyControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe), _cost(xe->GetIntAttribute("cost")),
      _enoughTemplateName(xe->GetFirstChildElement("enough")->GetStringAttribute("templateName")),
      _notEnoughTemplateName(xe->GetFirstChildElement("notEnough")->GetStringAttribute("templateName")),
      _money(new PermanentVariable<Local, int>(PlayerRecordKeys::MONEY))
{
    UpdateChild();
}

IfMoneyControl::~IfMoneyControl() noexcept(false) {}

void IfMoneyControl::UpdateChild()
{
    // Without this check the child would be rebuilt in every update and lose its state.
    if (!_money->IsChanged())
        return;
    int value = _money->GetValue();
    // An amount equal to the cost is enough: for a cost of 50, 50 picks the first template and 49
    // the other.
    ObjectWeakPointer<XmlElement> xml =
        TemplateLib::GetTemplate(value < _cost ? _notEnoughTemplateName : _enoughTemplateName);
    TemplateLib::CheckFullyInstantiated(xml);
    SetChildFromXml(xml);
}

void IfMoneyControl::Update(float dt)
{
    // Runs before the base update, so that a child just swapped in gets this time step and the
    // replaced one does not.
    UpdateChild();
    SingleChildControl::Update(dt);
}
