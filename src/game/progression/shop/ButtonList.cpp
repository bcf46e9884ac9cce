/*
 * Runs a scrolling strip of shop slots from mouse events, text messages and a regular Update. The
 * mouse handlers record the pointer and the hovered, pressed and taken slots; Update then notices
 * what changed, sends hints, runs the timers and brings the strip in line with the owner's tab and
 * slider. The scroll is kept as a fraction of the tab's range, and a slide is a pixel distance
 * that shrinks while its timer runs. GetOffset joins the two, and both hit testing and drawing go
 * through it, so the slots answer where they appear.
 */
#include "game/progression/shop/ButtonList.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/controls/status/ProgressBarReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/gui/buttons/Button.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/shop/ShopTrade.h"
#include "game/progression/ShopPanelReceivers.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/talk/NewShopReceiver.h"
#include "game/tank/talk/ShopStoreKeys.h"
#include "game/tank/talk/TankIndicatorsReceivers.h"
#include "game/widgets/TutorialReceiver.h"
#include "game/widgets/AquariumBottomReceiver.h"
#include "game/widgets/PlayerRecordKeys.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const BUTTON_LIST_CURRENT_TANK = PlayerProgressKeys::CURRENT_TANK;
const char* const NO_CUP = "None";
const char* const ICON_BACKGROUND = "icon_background";
const char* const FISH_ICON_BACKGROUND = "fish_icon_background";
const char* const BOUGHT_MARK = "bought";
const char* const AMOUNT_FONT = "russian";
const char* const DESCRIPTION = ShopPanelReceivers::DESCRIPTION_NAME;
// The tutorial step at which taking a beauty item moves its arrow on.

// Raised slot: the shadow's colour and the lifts of background and icon.
const Color RAISED_SHADOW(0, 0, 0, 0x80);
// y grows upwards: the shadow falls right and down while the background moves left and up. The
// icon moves twice as far as the background, which sets it in front.
constexpr int SHADOW_DX = 1;
constexpr int SHADOW_DY = -1;
constexpr int RAISED_DX = -2;
constexpr int RAISED_DY = 2;
constexpr int RAISED_ICON_DX = -4;
constexpr int RAISED_ICON_DY = 4;
// The fish amount's baseline, normal and raised, and the bought mark's corner.
constexpr int AMOUNT_Y = 7;
constexpr int RAISED_AMOUNT_Y = 11;
constexpr int BOUGHT_DX = -5;
constexpr int BOUGHT_DY = -5;
constexpr int RAISED_BOUGHT_DX = -7;
constexpr int RAISED_BOUGHT_DY = -3;
// The money effect rises from a third of the strip's height.
constexpr int MONEY_EFFECT_HEIGHT_PART = 3;
// Forwarded button coordinates are one pixel inside the slot.
constexpr int BUTTON_SLOT_INSET = 1;

// A plain cast would cut towards zero. Here 2.5 gives 3 and -2.5 gives -3, so slides to the left
// and to the right round alike.
int RoundHalfAway(float v) { return static_cast<int>(v < 0 ? std::ceil(v - 0.5f) : std::floor(v + 0.5f)); }

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

} // namespace

// _owner is set in the initialiser list because Construct already calls _owner.tab().
ButtonList::ButtonList(ObjectWeakPointer<XmlElement> xe, OwnerLinks owner) : _owner(std::move(owner)) { Construct(xe); }

ButtonList::~ButtonList() noexcept(false) {}

void ButtonList::Construct(ObjectWeakPointer<XmlElement> xe)
{
    _origin = Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"));
    _width = xe->GetIntAttribute("width");
    _height = xe->GetIntAttribute("height");
    _fileName = xe->GetStringAttribute("file");
    ResourceManager& resources = GetResourceManager();
    ObjectWeakPointer<XmlElement> minus = xe->GetFirstChildElement("MinusButton");
    ObjectWeakPointer<XmlElement> plus = xe->GetFirstChildElement("PlusButton");
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    // The loop reports each missing child before the return below, so one run names them all.
    for (auto [child, name] :
         {std::pair{minus, "MinusButton"}, std::pair{plus, "PlusButton"}, std::pair{textures, "textures"}})
        if (child == NULL)
            REPORT_ERROR("element <" + xe->NameRef() + "> has no child <" + name + ">, which it needs" + xe->Place());
    if (minus == NULL || plus == NULL || textures == NULL)
        return;
    _minusButton = ObjectSmartPointer<Button>(new Button(minus));
    _plusButton = ObjectSmartPointer<Button>(new Button(plus));
    AddButton(_minusButton);
    AddButton(_plusButton);
    _minusPicture = resources.GetTexture(minus->GetStringAttribute("normal"));
    _plusPicture = resources.GetTexture(plus->GetStringAttribute("normal"));
    _minusPos = Point(minus->GetIntAttribute("x"), minus->GetIntAttribute("y"));
    _plusPos = Point(plus->GetIntAttribute("x"), plus->GetIntAttribute("y"));
    _circle = resources.GetTexture(textures->GetStringAttribute("circle"));
    _circlePos = Point(textures->GetIntAttribute("circleX"), textures->GetIntAttribute("circleY"));
    _guide = resources.GetTexture(textures->GetStringAttribute("velnimar"));
    _guidePos = Point(textures->GetIntAttribute("velnimarX"), textures->GetIntAttribute("velnimarY"));
    _iconBackground = resources.GetTexture(ICON_BACKGROUND);
    _fishBackground = resources.GetTexture(FISH_ICON_BACKGROUND);
    _bought = resources.GetTexture(BOUGHT_MARK);
    // The slot width comes from the common background picture; Step, and with it scrolling and hit
    // testing, is built on it.
    _slotWidth = _iconBackground->GetRect().width;

    _tank = PermanentStorage::GetLocalString(BUTTON_LIST_CURRENT_TANK);
    _cup = ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>>(
        new PermanentVariableOrDef<Local, std::string>(PlayerRecordKeys::Cup(_tank), NO_CUP));
    _tutorialStep = ObjectSmartPointer<PermanentVariableOrDef<Local, int>>(
        new PermanentVariableOrDef<Local, int>(TutorialReceiver::STEP_KEY, 0));
    _inTutorial = ObjectSmartPointer<PermanentVariableOrDef<Local, bool>>(
        new PermanentVariableOrDef<Local, bool>(TutorialReceiver::IN_TUTORIAL_KEY, true));
    int tab = _owner.tab();
    // An out-of-range tab falls back to the fish tab, since _lastTab later indexes _savedScroll.
    _lastTab = tab >= 0 && tab < SHOP_TAB_COUNT ? tab : SHOP_FISH;
}

int ButtonList::CurrentTab() const
{
    int tab = _owner.tab();
    ASSERT_TEXT(tab >= 0 && tab < SHOP_TAB_COUNT, "false");
    // The clamp keeps the result a valid index into the per-tab arrays if the program runs on
    // after the assert.
    return std::clamp(tab, 0, SHOP_TAB_COUNT - 1);
}

int ButtonList::Money() const { return PermanentStorage::GetLocalInt(PlayerRecordKeys::MONEY); }

// With a step of 100 pixels and 8 items, 3 items lie beyond the 5 visible slots, so the range is
// 300.
int ButtonList::ScrollRange() const { return CanScroll() ? Step() * (ItemCount() - VISIBLE_SLOTS) : 0; }

// _scroll holds the final position from the start of a slide, and the slide term puts back the
// distance not yet covered. With a range of 300, a scroll of 1/3 and a slide of 100, the offset is
// 0 at phase 0, -50 at 0.5 and -100 at 1.
int ButtonList::GetOffset() const
{
    int offset = -RoundHalfAway(_scroll * float(ScrollRange()));
    if (_slideTimer != NULL)
        offset += RoundHalfAway((1.0f - _slideTimer->GetFlarePhase()) * float(_slideOffset));
    return offset;
}

int ButtonList::SlotAt(int x, int y) const
{
    if (x < _origin.x || x >= _origin.x + _width || y < _origin.y || y >= _origin.y + _height)
        return -1;
    int offset = GetOffset();
    for (int i = 0; i < ItemCount(); ++i) {
        // left is measured from the strip's edge. The two tests below match the ones in Draw, so a
        // slot partly cut off by an edge can still be hit.
        int left = SlotX(i, offset);
        if (left >= _width)
            break;
        if (left <= -Step())
            continue;
        if (_iconBackground->IsOpaquePixel(x - _origin.x - left, y - _origin.y))
            return i;
    }
    return -1;
}

Point ButtonList::SlotLocal(int index, int x, int y) const
{
    // SLOT_GAP and the inset add up to FIRST_SLOT_X (3 + 1 = 4), so x is 0 at the left edge that
    // SlotX gives; the three must change together. With a step of 100, no offset and the origin at
    // 0, pointer x 210 in slot 2 gives 210 - 3 - 200 - 1 = 6.
    return Point(x - _origin.x - SLOT_GAP - index * Step() - GetOffset() - BUTTON_SLOT_INSET, y - _origin.y);
}

// Measures from the slot's own (0, 0) corner to the last recorded pointer: (20, 20) is 28.3 away
// and near, (30, 20) is 36.1 away and not.
bool ButtonList::IsNearFishCorner(int index) const
{
    Point p = SlotLocal(index, _mouse.x, _mouse.y);
    return std::sqrt(float(p.x * p.x + p.y * p.y)) < float(FISH_CORNER_RADIUS);
}

bool ButtonList::IsMouseIn(int x, int y) { return SlotAt(x, y) >= 0; }

void ButtonList::OnMouseMove(int x, int y)
{
    // The pointer is stored before the early return below, because IsNearFishCorner, OnMouseDown
    // and IsApproachingNeighbour read it even when the hovered slot is left as it was.
    _previousMouse = _mouse;
    _mouse = Point(x, y);
    _moneyEffect = Point(0, 0);
    // A decoration held by the press keeps its slot as the hovered one.
    bool isHeld = _taken >= 0 && _pressed == _taken;
    if (x < _origin.x || x >= _origin.x + _width || y < _origin.y || y >= _origin.y + _height || isHeld)
        return;
    _hovered = SlotAt(x, y);
    // The integer division finds the step-wide column under the pointer, counted from the strip's
    // edge without the scroll offset. With a step of 100, slots 97 wide and the origin at 0, x 250
    // gives 200 + 48 = 248.
    if (_hovered >= 0)
        _moneyEffect = Point(Step() * ((x - _origin.x) / Step()) + _slotWidth / 2 + _origin.x,
                             _origin.y + _height / MONEY_EFFECT_HEIGHT_PART);
    if (CurrentTab() != SHOP_FISH || _hovered < 0) {
        _isOverMinus = false;
        return;
    }
    // One pair of minus and plus buttons serves all fish slots, so the pointer is first moved into
    // the hovered slot's own space. While a press on another slot is held, the buttons get strip
    // coordinates instead.
    Point p = _pressed < 0 || _pressed == _hovered ? SlotLocal(_hovered, x, y) : Point(x - _origin.x, y - _origin.y);
    BaseButtonManager::OnMouseMove(p.x, p.y);
    _isOverMinus = _minusButton->IsMouseIn(p.x, p.y);
}

void ButtonList::OnMouseLeave()
{
    // _lastHovered is left alone, so the next Update sees the change and deals with the hints.
    _hovered = -1;
    HideDescription();
    BaseButtonManager::OnMouseLeave();
}

void ButtonList::OnMouseDown()
{
    int tab = CurrentTab();
    // The base class goes first so that GetPressedButton below can tell whether minus or plus took
    // the press. In that case _pressed stays -1 and the release doesn't count as a click on the
    // slot as well.
    if (tab == SHOP_FISH)
        BaseButtonManager::OnMouseDown();
    if (_pressed < 0 && GetPressedButton() == NULL) {
        // The slot the owner found under the pointer at this press: the
        // hovered one may be older than the strip's last slide.
        _hovered = SlotAt(_mouse.x, _mouse.y);
        _pressed = _hovered;
        if (tab == SHOP_BEAUTY) {
            ASSERT_TEXT(_pressed >= 0, "_downOver >= 0");
            if (_pressed >= 0) {
                // During the tutorial a decoration can be taken whatever the money. When it is
                // refused, _pressed is still set but _taken is not, so the icon stays in its slot.
                if (Money() >= _content.items[tab][_pressed].cost || _inTutorial->GetValue()) {
                    PlaySample("beauty_take");
                    _taken = _pressed;
                    if (_tutorialStep->GetValue() == TutorialReceiver::TAKE_ITEM_STEP && _inTutorial->GetValue() &&
                        MessageServer::IsReceiver(TutorialReceiver::NAME))
                        MessageServer::SendMessage(TutorialReceiver::NAME, TutorialReceiver::CHANGE_ARROW);
                } else {
                    RefuseForMoney();
                }
            }
        } else if (tab == SHOP_FISH && _pressed >= 0 && IsNearFishCorner(_pressed)) {
            // Marks the press so that OnMouseUp drops it and sends no purchase.
            _isFishCornerPress = true;
        }
    }
    HideDescription();
}

void ButtonList::OnMouseUp()
{
    int tab = CurrentTab();
    if (tab == SHOP_FISH)
        BaseButtonManager::OnMouseUp();
    if (_isFishCornerPress) {
        _isFishCornerPress = false;
        _pressed = -1;
        return;
    }
    // A click counts only if it is let go over the slot where it began. The beauty tab has no
    // branch here, because its items are bought by dragging.
    if (_pressed >= 0 && _hovered == _pressed) {
        if (tab == SHOP_FISH) {
            MessageServer::SendMessage(NewShopReceiver::NAME, NewShopReceiver::PLUS);
            MessageServer::SendMessage(AquariumBottomReceiver::NAME, AquariumBottomReceiver::FishJoy());
        } else if (tab == SHOP_COMFORT && _owner.buyComfort) {
            _owner.buyComfort(_pressed);
        }
    }
    _pressed = -1;
    // Puts the owner's slider on the whole-item position that SnapToSlider chose, since snapping
    // itself leaves the slider where it was.
    _owner.setSlider(_scroll);
}

void ButtonList::RefuseForMoney() { ShopTrade::RefuseForMoney(); }

// A click on a decoration, or a press let go before the pointer left the
// panel, carries nothing into the tank; a drag purchase holds the item until
// the tank places it or takes it back. Until then its slot stays empty.
void ButtonList::ReturnTakenItem()
{
    // A missing flag counts as no purchase under way.
    if (_taken >= 0 && _pressed < 0 && !PermanentStorage::GetLocalBoolOrDef(ShopStoreKeys::IN_ITEM_BUY, false))
        _taken = -1;
}

bool ButtonList::HandleMessage(const std::string& text)
{
    if (text == "stop")
        return true;
    if (text == "left")
        Scroll(-1);
    else if (text == "right")
        Scroll(1);
    else if (text == "reload data")
        ReloadData();
    return false;
}

// A tab that fits in the strip has no range to scroll by: the arrows are
// ignored there, so a scroll step never divides by an empty range.
void ButtonList::Scroll(int direction)
{
    if (!CanScroll())
        return;
    int step = Step();
    // The part of a running slide still to go is carried into the new one, so the picture doesn't
    // jump when an arrow is pressed again. With 60 of 100 pixels left, a step to the right gives a
    // slide of 160, while the scroll moves on by 100 pixels.
    int running = _slideTimer != NULL ? RoundHalfAway((1.0f - _slideTimer->GetFlarePhase()) * float(_slideOffset)) : 0;
    _slideOffset = running + direction * step;
    _scroll += float(direction * step) / float(ScrollRange());
    // Only the end being moved towards needs a limit; it also takes off what rounding adds when
    // thirds, for example, are summed.
    _scroll = direction < 0 ? std::max(_scroll, 0.0f) : std::min(_scroll, 1.0f);
    // Without this the next SnapToSlider would read the old slider value and pull the strip back.
    _owner.setSlider(_scroll);
    _slideTimer = ObjectSmartPointer<FlarePosition>(new FlarePosition(ARROW_SLIDE_TIME, true, 0, 0, 0));
}

void ButtonList::SnapToSlider()
{
    // Also keeps m above zero for the divisions below.
    if (!CanScroll())
        return;
    int m = ItemCount() - VISIBLE_SLOTS;
    float wanted = float(m) * _owner.slider();
    int k = static_cast<int>(wanted);
    int next = std::min(k + 1, m);
    // Picks the nearer whole item, the lower one on a tie. With 8 items m is 3; a slider at 0.4
    // wants 1.2, which lies between 1 and 2, so the target is 1/3. At 1.0 both k and next are 3
    // and the target is 1.
    float target = float(std::fabs(float(next) - wanted) < std::fabs(wanted - float(k)) ? next : k) / float(m);
    // Thirds and the like are not exact in floats; without the tolerance a tiny difference could
    // start a new slide on a strip already in place.
    if (std::fabs(target - _scroll) <= SNAP_TOLERANCE)
        return;
    // The change in pixels: from 0 to 1/3 with a step of 100 and m of 3 it is 100. Together with
    // the new _scroll it leaves the strip where it was at phase 0.
    _slideOffset = RoundHalfAway(float(Step()) * (target - _scroll) * float(m));
    _scroll = target;
    _slideTimer = ObjectSmartPointer<FlarePosition>(new FlarePosition(SNAP_SLIDE_TIME, true, 0, 0, 0));
}

void ButtonList::FollowTab()
{
    int tab = CurrentTab();
    if (tab == _lastTab)
        return;
    // The old tab's scroll is saved before _lastTab changes. The check is needed because _lastTab
    // starts at -1 and SetLastTab takes any number.
    if (_lastTab >= 0 && _lastTab < SHOP_TAB_COUNT)
        _savedScroll[_lastTab] = _scroll;
    _lastTab = tab;
    _owner.setSlider(_savedScroll[tab]);
    // Read back from the owner, so that _scroll starts from the very value SnapToSlider compares
    // it with next.
    _scroll = _owner.slider();
}

void ButtonList::SendHint(int tab, float value)
{
    static_assert(TankIndicatorsReceivers::COUNT == SHOP_TAB_COUNT, "one indicator a shop tab");
    MessageServer::SendMessage(TankIndicatorsReceivers::BY_TAB[tab], ProgressBarReceiver::HintValueAdd(value));
}

void ButtonList::ClearHints()
{
    SendHint(SHOP_FISH, 0.0f);
    SendHint(SHOP_COMFORT, 0.0f);
    // The beauty hint stays while a decoration is taken, even though the pointer has left its
    // slot.
    if (_taken < 0)
        SendHint(SHOP_BEAUTY, 0.0f);
}

// Looks 10 pixels ahead in the direction of the last sideways move, to tell crossing the gap
// between two slots from leaving them. A purely vertical move gives false.
bool ButtonList::IsApproachingNeighbour()
{
    if (_previousMouse.x < _mouse.x)
        return IsMouseIn(_mouse.x + NEIGHBOUR_PROBE, _mouse.y);
    if (_previousMouse.x > _mouse.x)
        return IsMouseIn(_mouse.x - NEIGHBOUR_PROBE, _mouse.y);
    return false;
}

void ButtonList::ReactToHoverChange()
{
    if (_hovered != -1)
        PlaySample("over_shop_icon");
    // State 0 means that neither corner state has been announced, so FollowFishCorner sends the
    // right hint on the next update over the same slot.
    _fishHintState = 0;
    _lastHovered = _hovered;
    HideDescription();
    if (_hovered >= 0 && !_isOverMinus) {
        if (MessageServer::IsReceiver(DESCRIPTION)) {
            MessageServer::SendMessage(DESCRIPTION, "fast");
            // Cancels a delayed showing that may still be waiting, as the balloon is switched to
            // the new slot right here. If there is no balloon yet, the delay below leaves it to
            // Update.
            _descriptionDelay = 0.0f;
            ShowDescription();
            MessageServer::SendMessage(DESCRIPTION, "fast");
        } else {
            _descriptionDelay = FADE_TIME;
        }
        int tab = CurrentTab();
        SendHint(tab, GetHintValue(tab, _hovered));
        // Cancels a clearing left over from the gap, which would otherwise wipe out the hint just
        // sent.
        _hintResetDelay = 0.0f;
    } else if (IsApproachingNeighbour()) {
        // Hints stay for up to a second, so they don't flicker to zero between neighbouring slots.
        // Update clears them if no slot is reached by then.
        _hintResetDelay = HINT_GRACE;
    } else {
        ClearHints();
    }
}

void ButtonList::FollowFishCorner()
{
    if (_hovered < 0)
        return;
    bool near = IsNearFishCorner(_hovered);
    // State 1 is near the corner and 2 is away from it. A hint goes out only when the side
    // changes, not on each update.
    if (_fishHintState != 1 && near) {
        SendHint(SHOP_FISH, 0.0f);
        _fishHintState = 1;
    } else if (_fishHintState != 2 && !near) {
        _fishHintState = 2;
        SendHint(SHOP_FISH, GetHintValue(SHOP_FISH, _hovered));
    }
}

void ButtonList::Update(float dt)
{
    // These timers fire once: a timer is looked at only while above zero, and the step that takes
    // it to zero or below does the work. Setting one to 0 therefore cancels it.
    if (_hintResetDelay > 0.0f) {
        _hintResetDelay -= dt;
        if (_hintResetDelay <= 0.0f)
            ClearHints();
    }
    if (_descriptionDelay > 0.0f) {
        _descriptionDelay -= dt;
        if (_descriptionDelay <= 0.0f)
            ShowDescription();
    }
    if (_guideTimer > 0.0f) {
        _guideTimer -= dt;
        if (_guideTimer <= 0.0f) {
            if (_guideState == GUIDE_FADING_IN)
                _guideState = GUIDE_SHOWN;
            else if (_guideState == GUIDE_FADING_OUT)
                _guideState = GUIDE_HIDDEN;
        }
    }
    if (_slideTimer != NULL) {
        _slideTimer->Update(dt);
        if (_slideTimer->IsFinished()) {
            _slideTimer = ObjectSmartPointer<FlarePosition>();
            // ShowDescription runs a short while after the strip has come to rest, as the slide
            // may have moved the slots under the pointer.
            _descriptionDelay = FADE_TIME;
        }
    }
    int tab = CurrentTab();
    if (_hovered != _lastHovered)
        ReactToHoverChange();
    else if (tab == SHOP_FISH)
        FollowFishCorner();
    // _taken is an index into the beauty items, so it means nothing on another tab.
    if (tab != SHOP_BEAUTY)
        _taken = -1;
    ReturnTakenItem();
    BaseButtonManager::Update(dt);
    // FollowTab must come before SnapToSlider: the slider would otherwise still hold the old tab's
    // position while the item count is already the new tab's.
    FollowTab();
    SnapToSlider();
}

void ButtonList::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(_origin.x), float(_origin.y), 0);
    // Clipping is set before the scroll offset is applied, so the window stays still while the
    // slots move through it.
    device.PushClipRect(Rect(0, 0, _width, _height), ClipSides::ALL);
    int offset = GetOffset();
    device.Translate(float(offset), 0, 0);
    for (int i = 0; i < ItemCount(); ++i) {
        int x = SlotX(i, offset);
        if (x >= _width)
            break;
        if (x <= -Step())
            continue;
        // While a press is held, no slot but the pressed one can be raised.
        bool raised = i == _hovered && (_pressed < 0 || _pressed == _hovered);
        // The matrix already holds the offset, so it is taken out of x; the tests above needed it
        // included.
        DrawSlot(i, x - offset, raised);
    }
    device.PopClipRect();
    device.PopMatrix();
    // Drawn after the matrix and the clip are restored, so the guide may reach outside the strip
    // and its position doesn't depend on the list's origin.
    DrawGuide();
}

void ButtonList::DrawSlot(int index, int x, bool raised)
{
    RenderDevice& device = GetRenderDevice();
    int tab = CurrentTab();
    const ShopItem& item = _content.items[tab][index];
    Texture& background = *(tab == SHOP_FISH ? _fishBackground : _iconBackground).operator->().operator->();
    Rect back = background.GetRect();
    Rect icon = item.icon->GetRect();
    // Centres the icon by whole pixels: with x 4, a slot 97 wide and an icon 41 wide, 4 + 48 - 20
    // = 32.
    int iconX = x + _slotWidth / 2 - icon.width / 2;
    int iconY = back.height / 2 - icon.height / 2;
    bool showIcon = !(tab == SHOP_BEAUTY && index == _taken);
    int amount = item.GetAmount();
    if (!raised) {
        background.Draw(x, 0);
        if (showIcon)
            item.icon->Draw(iconX, iconY);
        if (tab == SHOP_FISH) {
            // Slots at rest show plain pictures of the buttons; the live pair is drawn only in the
            // raised slot.
            _minusPicture->Draw(x + _minusPos.x, _minusPos.y);
            _plusPicture->Draw(x + _plusPos.x, _plusPos.y);
            device.SetFont(AMOUNT_FONT);
            device.DrawString(x + _slotWidth / 2, AMOUNT_Y, std::to_string(amount), 1.0f, 2, false);
        } else if (tab == SHOP_COMFORT && amount > 0) {
            _bought->Draw(x + BOUGHT_DX, BOUGHT_DY);
        }
        return;
    }
    device.PushColor(RAISED_SHADOW);
    background.DrawSilhouette(x + SHADOW_DX, SHADOW_DY);
    device.PopColor();
    background.Draw(x + RAISED_DX, RAISED_DY);
    if (showIcon)
        item.icon->Draw(iconX + RAISED_ICON_DX, iconY + RAISED_ICON_DY);
    if (tab == SHOP_FISH) {
        device.PushMatrix();
        // The live buttons are moved along with the lifted background.
        device.Translate(float(x + RAISED_DX), float(RAISED_DY), 0);
        BaseButtonManager::Draw();
        device.PopMatrix();
        device.SetFont(AMOUNT_FONT);
        device.DrawString(x + RAISED_ICON_DX + _slotWidth / 2, RAISED_AMOUNT_Y, std::to_string(amount), 1.0f, 2, false);
    } else if (tab == SHOP_COMFORT && amount > 0) {
        _bought->Draw(x + RAISED_BOUGHT_DX, RAISED_BOUGHT_DY);
    }
}

void ButtonList::DrawGuide()
{
    float alpha = 1.0f;
    if (_guideState == GUIDE_HIDDEN)
        return;
    if (_guideState == GUIDE_FADING_IN)
        alpha = std::clamp(1.0f - _guideTimer / FADE_TIME, 0.0f, 1.0f);
    else if (_guideState == GUIDE_FADING_OUT)
        alpha = std::clamp(_guideTimer / FADE_TIME, 0.0f, 1.0f);
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    _circle->Draw(_circlePos.x, _circlePos.y);
    _guide->Draw(_guidePos.x, _guidePos.y);
    device.PopAlpha();
}
