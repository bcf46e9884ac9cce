/*
 * Grants a tank's cup when its three indicators reach a level and draws the cup with its award
 * animation, moving or hiding the child controls to make room. A check message runs the award
 * rule, which stores the new cup and starts a timer. Update advances the timer, plays the sound
 * and finally queues a message to the shop script, while Draw works out the layout afresh from the
 * timer's phase and the shown cup. Mouse handling applies the same shift as drawing, so the two
 * have to change together.
 */
#include "game/progression/shop/CupRenderControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/controls/status/ProgressBarControl.h"
#include "game/controls/status/ProgressBarReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/shop/ShowCupEffect.h"
#include "game/progression/CupRenderReceiver.h"
#include "game/progression/ProgressionStoreKeys.h"
#include "game/progression/ShopPanelReceivers.h"
#include "game/storage/store/DevelopmentModeKey.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/talk/TankIndicatorsReceivers.h"
#include "game/widgets/AquariumBottomReceiver.h"
#include "game/widgets/PersDialogReceiver.h"
#include "platform/win32/input/VirtualKeys.h"

namespace {

// A placeholder in the cup variable's name. Its presence also tells the constructor that the
// control follows the current tank.
const char* const TANK_ID = ".tankId.";
const char* const CURRENT_TANK = PlayerProgressKeys::CURRENT_TANK;
const char* const NO_CUP = "None";
const char* const SILVER = "Silver";
const char* const GOLD = "Gold";
// ReadPictures loads in this order, and FIRST, SECOND and FIRST_SECOND index the result. The joint
// picture has to stay last, because IsMouseOverCup takes the back of the list.
const char* const PICTURE_NAMES[] = {"first", "second", "firstSecond"};
constexpr std::size_t PICTURE_COUNT = 3;

// The level every indicator must reach for each cup.
constexpr float SILVER_LEVEL = 1.0f;
// ButtonList::GetIndicatorValue tops out at exactly 2, so a higher level could not be reached
// through it.
constexpr float GOLD_LEVEL = 2.0f;
// Flare life and wait of the award animation, and of a replayed glow.
constexpr float SILVER_FLARE = 2.0f;
constexpr float SILVER_WAIT = 1.0f;
constexpr float GOLD_FLARE = 1.2f;
constexpr float GOLD_WAIT = 1.5f;
constexpr float REPLAY_FLARE = 1.5f;
constexpr float REPLAY_WAIT = 1.5f;
// After the award the shop script goes on to the tank choice.
constexpr float CHOOSE_TANK_DELAY = 1.2f;

// With a cup shown, the children stand this far to the left of their places.
constexpr int CHILDREN_SHIFT = 77;
constexpr int EFFECT_LAYER = 1;
constexpr float GLOW_SCALE = 1.6f;
// Phase boundaries of the award: the silver cup fades in over the second
// half; the gold one first hides the children, then moves the joint picture
// into place, then fades the second cup in, then holds.
constexpr float SILVER_FADE_START = 0.5f;
constexpr float GOLD_HIDE_END = 0.2f;
constexpr float GOLD_MOVE_END = 0.5f;
constexpr float GOLD_FADE_END = 0.8f;

// An entry that was never written reads as "None", so a new tank starts without a cup and needs no
// setup.
ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> StringVariable(const std::string& name)
{
    return ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>>(
        new PermanentVariableOrDef<Local, std::string>(name, NO_CUP));
}

ObjectSmartPointer<PermanentVariableOrDef<Local, float>> FloatVariable(const std::string& name)
{
    return ObjectSmartPointer<PermanentVariableOrDef<Local, float>>(
        new PermanentVariableOrDef<Local, float>(name, 0.0f));
}

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

} // namespace

CupRenderControl::CupRenderControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // The main screen's form leaves the pictures' elements unread.
    xe->SetTreeVisited();
    std::string currentTank = PermanentStorage::GetLocalString(CURRENT_TANK);
    std::string cupName = xe->GetStringAttribute("variable");
    _isMainMode = cupName.find(TANK_ID) == std::string::npos;
    // A name without the placeholder belongs to a fixed tank, and its first character serves as
    // the tank's id. This mode reads no pictures, so only the children are drawn.
    if (_isMainMode) {
        _tank = cupName.substr(0, 1);
    } else {
        _tank = currentTank;
        // Changes cupName in place and therefore has to come before _cup is bound to that name.
        ProgressBarControl::ReplaceTankId(cupName, _tank);
        ReadPictures(xe);
    }
    _cup = StringVariable(cupName);
    // Kept apart from the cup itself: the drawing, the sound and the mouse shift go by this
    // variable, the award rule by _cup.
    _shownCup = StringVariable(ProgressionStoreKeys::CupEffectShown(_tank));
    _fish = FloatVariable(ProgressionStoreKeys::Indicator(_tank, TankIndicatorsReceivers::FISH_NAME));
    _beauty = FloatVariable(ProgressionStoreKeys::Indicator(_tank, TankIndicatorsReceivers::BEAUTY_NAME));
    _comfort = FloatVariable(ProgressionStoreKeys::Indicator(_tank, TankIndicatorsReceivers::COMFORT_NAME));

    // Reaching silver asks the dialogue for its remark on the indicators, once per player.
    if (_cup->GetValue() == SILVER &&
        !PermanentStorage::GetLocalBoolOrDef(ProgressionStoreKeys::SILVER_INDICATORS_REMARK, false)) {
        // This is tested only on construction, so after a silver award the remark comes when the
        // control is next built. The flag's key holds no tank, so one remark covers the player's
        // other tanks too.
        MessageServer::SendMessage(PersDialogReceiver::SHOP_NAME, PersDialogReceiver::Show("megapokazateli"));
        PermanentStorage::SetLocalBool(ProgressionStoreKeys::SILVER_INDICATORS_REMARK, true);
    }
}

CupRenderControl::~CupRenderControl() noexcept(false) {}

// A tank without all three pictures is reported and shows none, so that the
// shop still works.
void CupRenderControl::ReadPictures(ObjectWeakPointer<XmlElement> xe)
{
    std::string tankName = "tank_" + _tank;
    ObjectWeakPointer<XmlElement> tank = xe->GetFirstChildElement(tankName);
    ASSERT_TEXT(tank != NULL, "element \"" + tankName + "\" is missing");
    if (tank == NULL)
        return;
    for (const char* name : PICTURE_NAMES) {
        ObjectWeakPointer<XmlElement> picture = tank->GetFirstChildElement(name);
        ASSERT_TEXT(picture != NULL, "element \"" + std::string(name) + "\" of \"" + tankName + "\" is missing");
        if (picture == NULL) {
            // Dropping a partial set keeps the list either empty or complete, which is what makes
            // indexing by FIRST, SECOND and FIRST_SECOND valid.
            _pictures.clear();
            return;
        }
        _pictures.emplace_back(picture);
    }
}

void CupRenderControl::ReceiveMessage(const std::string& message)
{
    if (message == "EffectShow") {
        // A replay only starts the timer. The stored cups and _isNewCup stay as they are, and
        // without a shown cup nothing happens.
        if (_shownCup->GetValue() != NO_CUP)
            StartAwardTimer(REPLAY_FLARE, REPLAY_WAIT);
    } else if (message == CupRenderReceiver::CHECK_FOR_NEW_CUP) {
        // A check during a running award is ignored, so gold cannot cut into the silver animation;
        // it takes another check message once the timer is gone.
        if (!HasAwardTimer())
            ApplyAwardRule();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

bool CupRenderControl::AreIndicatorsAtLeast(float level)
{
    return _fish->GetValue() >= level && _beauty->GetValue() >= level && _comfort->GetValue() >= level;
}

// One step at most: a tank that qualifies for gold at once shows silver first.
void CupRenderControl::ApplyAwardRule()
{
    std::string cup = _cup->GetValue();
    if (cup == NO_CUP && AreIndicatorsAtLeast(SILVER_LEVEL)) {
        // Both variables are written before the animation starts, so the award does not depend on
        // its being played to the end.
        _cup->SetValue(SILVER);
        _shownCup->SetValue(SILVER);
        StartAwardTimer(SILVER_FLARE, SILVER_WAIT);
        // The bars celebrate one after another.
        MessageServer::SendMessage(TankIndicatorsReceivers::FISH_NAME, ProgressBarReceiver::Overcup("2.25"));
        MessageServer::SendMessage(TankIndicatorsReceivers::BEAUTY_NAME, ProgressBarReceiver::Overcup("2.5"));
        MessageServer::SendMessage(TankIndicatorsReceivers::COMFORT_NAME, ProgressBarReceiver::Overcup("2.75"));
        _isNewCup = true;
    } else if (cup == SILVER && AreIndicatorsAtLeast(GOLD_LEVEL)) {
        _cup->SetValue(GOLD);
        _shownCup->SetValue(GOLD);
        StartAwardTimer(GOLD_FLARE, GOLD_WAIT);
        _isNewCup = true;
    }
}

// FlarePosition serves as a clock here: first the wait, then the flare whose phase drives the
// drawing. Setting a new one restarts an award that is already running.
void CupRenderControl::StartAwardTimer(float flareLife, float beforeFirstFlare)
{
    _awardTimer = ObjectSmartPointer<FlarePosition>(new FlarePosition(flareLife, true, 0, 0, beforeFirstFlare));
}

void CupRenderControl::Update(float dt)
{
    // The queue moves on before the award timer is looked at, so a message added at the end of
    // this call starts its delay with the next Update.
    _messageQueue.Update(dt);
    UpdateEffects(_effects, dt);
    FixedChildrenListControl::Update(dt);
    if (!HasAwardTimer())
        return;
    // Comparing the state before and after the timer's step plays the sound once, in the frame
    // where the wait turns into the flare.
    bool wasFlaring = _awardTimer->IsFlaring();
    _awardTimer->Update(dt);
    if (!wasFlaring && _awardTimer->IsFlaring()) {
        std::string shown = _shownCup->GetValue();
        if (shown == SILVER)
            PlaySample("star_showing");
        else if (shown == GOLD)
            PlaySample("cup_showing");
    }
    if (_awardTimer->IsFinished()) {
        // With the timer gone, PlanDrawing goes over to the idle layout. The script message
        // follows a replay as well as a new award.
        _awardTimer = ObjectSmartPointer<FlarePosition>();
        _messageQueue.Add(ShopPanelReceivers::SHOP_SCRIPT_LUA_NAME, "Choose tank button pressed", CHOOSE_TANK_DELAY,
                          false);
    }
}

// Pictures are drawn in the order they are added, so a later one covers an earlier one.
void CupRenderControl::AddPicture(Drawing& drawing, int index, float alpha) const
{
    Point at = _pictures[index].GetPosition();
    drawing.pictures.push_back(Picture{index, FPoint(at.x, at.y), alpha});
}

// Turns a phase from 0 to 1 into a layout. The ends meet the idle layouts: silver finishes with
// the children shifted and the first picture opaque, and gold starts from that same state, so
// there is no jump when the timer starts flaring or ends.
void CupRenderControl::PlanAward(Drawing& drawing, float phase, const std::string& shown) const
{
    if (shown == SILVER) {
        if (phase <= SILVER_FADE_START) {
            // The children slide aside during the first half: phase 0.25 gives -38.5, and 0.5
            // gives the full -77.
            drawing.childrenOffset = -float(CHILDREN_SHIFT) * 2 * phase;
            return;
        }
        drawing.childrenOffset = -float(CHILDREN_SHIFT);
        drawing.glowPicture = FIRST;
        // Rescales the second half to an alpha from 0 to 1, so phase 0.75 draws the cup half
        // transparent.
        AddPicture(drawing, FIRST, (phase - SILVER_FADE_START) * 2);
    } else if (shown == GOLD) {
        if (phase <= GOLD_HIDE_END) {
            // At phase 0.1 the children are half faded. They keep the silver shift meanwhile, so
            // they vanish where they stood.
            drawing.childrenAlpha = 1 - phase / GOLD_HIDE_END;
            drawing.childrenOffset = -float(CHILDREN_SHIFT);
            AddPicture(drawing, FIRST, 1);
            return;
        }
        drawing.childrenVisible = false;
        if (phase <= GOLD_MOVE_END) {
            // The joint picture replaces the first one at the first one's place and travels to its
            // own. Phase 0.35 gives a = 0.15 / 0.3 = 0.5, halfway between the two.
            float a = (phase - GOLD_HIDE_END) / (GOLD_MOVE_END - GOLD_HIDE_END);
            Point from = _pictures[FIRST].GetPosition();
            Point to = _pictures[FIRST_SECOND].GetPosition();
            drawing.pictures.push_back(
                Picture{FIRST_SECOND,
                        FPoint(float(from.x) + a * float(to.x - from.x), float(from.y) + a * float(to.y - from.y)), 1});
        } else if (phase <= GOLD_FADE_END) {
            drawing.glowPicture = SECOND;
            AddPicture(drawing, FIRST_SECOND, 1);
            // The fade spans phases 0.5 to 0.8, so 0.65 gives an alpha of one half.
            AddPicture(drawing, SECOND, (phase - GOLD_MOVE_END) / (GOLD_FADE_END - GOLD_MOVE_END));
        } else {
            AddPicture(drawing, SECOND, 1);
            AddPicture(drawing, FIRST_SECOND, 1);
        }
    }
}

void CupRenderControl::PlanIdle(Drawing& drawing, const std::string& shown) const
{
    // A waiting gold award still shows the silver cup it replaces.
    if (shown == SILVER || (shown == GOLD && HasAwardTimer())) {
        drawing.childrenOffset = -float(CHILDREN_SHIFT);
        AddPicture(drawing, FIRST, 1);
    } else if (shown == GOLD) {
        drawing.childrenVisible = false;
        AddPicture(drawing, SECOND, 1);
        AddPicture(drawing, FIRST_SECOND, 1);
    }
}

CupRenderControl::Drawing CupRenderControl::PlanDrawing()
{
    Drawing drawing;
    // Without the complete set the default drawing stands: no pictures and no glow.
    if (_pictures.size() != PICTURE_COUNT)
        return drawing;
    std::string shown = _shownCup->GetValue();
    // A silver award that is still waiting for its flare matches no branch and keeps the defaults,
    // so the cup first appears with the flare. A waiting gold award goes through PlanIdle to keep
    // silver in view.
    if (!HasAwardTimer())
        PlanIdle(drawing, shown);
    else if (_awardTimer->IsFlaring())
        PlanAward(drawing, _awardTimer->GetFlarePhase(), shown);
    else if (shown == GOLD)
        PlanIdle(drawing, shown);
    return drawing;
}

// Centres the glow on the picture: position 100 and width 80 give 140. The coordinates are
// relative to the control, and Draw adds the screen position.
void CupRenderControl::StartGlow(int index)
{
    const PositionedTexture& picture = _pictures[index];
    Rect rect = picture.GetTexture()->GetRect();
    Point position = picture.GetPosition();
    _effects.emplace_back(EFFECT_LAYER, ObjectSmartPointer<EffectBase>(
                                            new ShowCupEffect(picture.GetTexture(), float(position.x + rect.width / 2),
                                                              float(position.y + rect.height / 2), GLOW_SCALE)));
}

void CupRenderControl::Draw()
{
    Drawing drawing = PlanDrawing();
    // The glow phase lasts many frames; requiring an empty effect list stops a new glow from being
    // added in each of them.
    if (drawing.glowPicture != NO_PICTURE && _effects.empty())
        StartGlow(drawing.glowPicture);
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    device.Translate(float(screen.x), float(screen.y), 0);
    for (const Picture& picture : drawing.pictures) {
        device.PushAlpha(picture.alpha);
        _pictures[picture.index].GetTexture()->DrawAtF(picture.position._x, picture.position._y);
        device.PopAlpha();
    }
    device.PopMatrix();
    if (drawing.childrenVisible) {
        device.PushMatrix();
        // Only the shift is applied here. The control's screen position was taken off with the
        // matrix above and is left to the children's own drawing.
        device.Translate(float(drawing.childrenOffset), 0, 0);
        device.PushAlpha(drawing.childrenAlpha);
        FixedChildrenListControl::Draw();
        device.PopAlpha();
        device.PopMatrix();
    }
    // Effects come last so that the glow lies over both the pictures and the children.
    device.PushMatrix();
    device.Translate(float(screen.x), float(screen.y), 0);
    DrawEffects(_effects, EFFECT_LAYER);
    device.PopMatrix();
}

// The joint picture is the hit area whichever cup is shown, and only its opaque pixels count. The
// mouse is brought into the texture's coordinates: mouse x 300, control at 100 and picture at 50
// give pixel 150.
bool CupRenderControl::IsMouseOverCup()
{
    if (_pictures.empty())
        return false;
    const PositionedTexture& last = _pictures.back();
    Point p = GetLastMousePos() - GetScreenPos() - last.GetPosition();
    return last.GetTexture()->IsOpaquePixel(p.x, p.y);
}

void CupRenderControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // The children see the press before the cup does, and the capture test below leaves a press
    // that is already taken alone.
    FixedChildrenListControl::OnMouseDown(e);
    _press.PressOnArea(e, IsMouseOverCup());
    // Until the screen changes after an award, presses wait for it.
    if (_isNewCup && !e->IsMouseCaptured())
        e->SetMouseCaptured();
}

void CupRenderControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    _press.Release(e);
}

void CupRenderControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Stored first, because IsMouseOverCup further down works from the last remembered position.
    RememberMousePos(e->GetMousePos());
    // A key press can arrive here as a kind of mouse move event, hence the kind test before the
    // cast. F1 acts only with the development flag set in the global store.
    if (e.IsKindOf<KeyDownEvent>() && e.DynamicCast<KeyDownEvent>()->GetKey() == win32::VK_F1 &&
        PermanentStorage::GetGlobalBoolOrDef(DevelopmentModeKey::DEV, false))
        ResetForDevelopment();
    // The children are drawn aside while a cup shows, so they see the mouse aside too.
    bool isShifted = _shownCup->GetValue() != NO_CUP;
    if (isShifted) {
        FPoint at = e->GetFloatMousePos();
        // Undoes the drawing shift: a child placed at x 200 is drawn at 123, and a mouse at 123 is
        // passed on as 200.
        e->PushMousePos(FPoint(at._x + float(CHILDREN_SHIFT), at._y));
    }
    FixedChildrenListControl::OnMouseMove(e);
    // Goes by the value remembered before the children ran, so push and pop stay paired even if a
    // handler changes the shown cup.
    if (isShifted)
        e->PopMousePos();
    if (e->IsMouseCaptured()) {
        // The capture is confirmed only while the cup's own press is held. A captured move also
        // ends here and does not mark the cup as hovered.
        if (_press.IsHeld())
            e->ConfirmCapture();
        return;
    }
    if (!e->IsMouseHandled() && IsMouseOverCup())
        e->SetMouseHandled();
}

// Indicators and cups are reset together; with only the cups cleared, the next check would grant
// silver again. The bars are told separately through their own message.
void CupRenderControl::ResetForDevelopment()
{
    _fish->SetValue(0.0f);
    _beauty->SetValue(0.0f);
    _comfort->SetValue(0.0f);
    _cup->SetValue(NO_CUP);
    _shownCup->SetValue(NO_CUP);
    for (const char* indicator : TankIndicatorsReceivers::BY_TAB)
        MessageServer::SendMessage(indicator, ProgressBarReceiver::SetCup(NO_CUP));
    MessageServer::SendMessage(AquariumBottomReceiver::NAME, "clear");
}
