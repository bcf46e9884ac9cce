/*
 * Runs the shop panel: it builds the tabs, arrows, slide bar and card strip from XML and turns
 * mouse events into calls in panel coordinates. Update polls the slide bar and the tab set and
 * brings the arrows into line with them, so a change is noticed whatever caused it. Messages
 * scroll the strip, switch tabs or start transactions. The open tab and the scroll positions
 * travel to and from the tank receiver through a short-lived stored element, written in
 * BeforePlayerChange and read in AfterPlayerChange, which the constructor also calls last.
 */
#include "game/progression/shop/ShopControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/text/String.h"
#include "game/gui/buttons/Button.h"
#include "game/gui/buttons/ButtonSet.h"
#include "game/gui/buttons/SlideBar.h"
#include "game/gui/buttons/SlideButton.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/shop/ButtonList.h"
#include "game/progression/CupRenderReceiver.h"
#include "game/progression/ShopPanelReceivers.h"
#include "game/progression/ProgressionStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/talk/NewShopReceiver.h"
#include "game/tank/talk/ShopStoreKeys.h"
#include "game/tank/talk/TankIndicatorsReceivers.h"
#include "game/widgets/AquariumBottomReceiver.h"
#include "game/widgets/TutorialReceiver.h"
#include "game/widgets/PlayerRecordKeys.h"

#include <algorithm>

namespace {

const char* const SHOP_STATE = ShopStoreKeys::SHOP_STATE;
const char* const SHOP_STATE_ELEMENT = "shopState";
// Attribute names for the scroll positions, indexed by tab; saving and loading must use the same
// ones.
const char* const SLIDE_NAMES[SHOP_TAB_COUNT] = {"slide0", "slide1", "slide2"};
const char* const SHOP_CONTEXT = ShopPanelReceivers::CONTEXT_NAME;
// Without a kept state the shop opens on the beauty tab.
constexpr int FIRST_TAB = SHOP_BEAUTY;
// Tutorial steps that wait for the fish and the beauty tab.
// Moves the arrows' new look to its end at once.
constexpr float ARROW_LOOK_TIME = 1.0f;

// Reports a missing child and may still hand back NULL, so callers test the result before using
// it.
ObjectWeakPointer<XmlElement> Child(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    if (child == NULL)
        REPORT_ERROR("element <" + xe->NameRef() + "> has no child <" + name + ">, which it needs" + xe->Place());
    return child;
}

// A tank with no stored value for the indicator reads as 0.
ObjectSmartPointer<PermanentVariableOrDef<Local, float>> Indicator(const std::string& name)
{
    return ObjectSmartPointer<PermanentVariableOrDef<Local, float>>(
        new PermanentVariableOrDef<Local, float>(name, 0.0f));
}

} // namespace

ShopControl::ShopControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SafeControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    try {
        _money = ObjectSmartPointer<PermanentVariable<Local, int>>(
            new PermanentVariable<Local, int>(PlayerRecordKeys::MONEY));
        _itemBuying = ObjectSmartPointer<PermanentVariable<Local, bool>>(
            new PermanentVariable<Local, bool>(ShopStoreKeys::IN_ITEM_BUY));
        ReadPictures(xe);
        CreateButtons(xe);
        _leftArrow->HandleMessage("start flashing");
        _rightArrow->HandleMessage("start flashing");
        // Restores tab and scroll positions, so it needs the tab set, slide bar and strip that
        // CreateButtons made.
        AfterPlayerChange();
    } catch (...) {
        // A panel that failed half-way keeps nothing: it saves no state as it goes.
        AllowDestruction();
        throw;
    }
    // Set last on purpose: until then BeforePlayerChange returns at once instead of reading
    // controls that may not exist yet.
    _isBuilt = true;
}

ShopControl::~ShopControl() noexcept(false)
{
    if (_isBuilt)
        AllowDestruction();
}

void ShopControl::ReadPictures(ObjectWeakPointer<XmlElement> xe)
{
    ResourceManager& resources = GetResourceManager();
    _background = resources.GetTexture(xe->GetStringAttribute("background"));
    ObjectWeakPointer<XmlElement> panel = Child(xe, "panel");
    ObjectWeakPointer<XmlElement> shadow = Child(xe, "shadow");
    // Both elements are checked before either is read, so panel and shadow are set together or not
    // at all.
    if (panel == NULL || shadow == NULL)
        return;
    _panel = resources.GetTexture(panel->GetStringAttribute("id"));
    _panelPos = Point(panel->GetIntAttribute("x"), panel->GetIntAttribute("y"));
    _shadow = resources.GetTexture(shadow->GetStringAttribute("id"));
    _shadowPos = Point(shadow->GetIntAttribute("x"), shadow->GetIntAttribute("y"));
}

void ShopControl::CreateButtons(ObjectWeakPointer<XmlElement> xe)
{
    // The positions in this list are the indices used for children[] below; a name inserted in the
    // middle shifts all that follow.
    const char* const names[] = {"ButtonSet", "MyTanks", "LeftArrow", "RightArrow", "DiveNow", "SlideBar", "Content"};
    ObjectWeakPointer<XmlElement> children[std::size(names)];
    // Every element is looked up before the first button is made, so a missing one leaves no
    // partly filled button group.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        children[i] = Child(xe, names[i]);
        if (children[i] == NULL)
            return;
    }
    _buttonSet = ObjectSmartPointer<ButtonSet>(new ButtonSet(children[0]));
    _buttons.AddButton(_buttonSet);
    _buttons.AddButton(ObjectSmartPointer<BaseButton>(new SlideButton(children[1])));
    _leftArrow = ObjectSmartPointer<Button>(new Button(children[2]));
    _buttons.AddButton(_leftArrow);
    _rightArrow = ObjectSmartPointer<Button>(new Button(children[3]));
    _buttons.AddButton(_rightArrow);
    _buttons.AddButton(ObjectSmartPointer<BaseButton>(new Button(children[4])));
    _slideBar = ObjectSmartPointer<SlideBar>(new SlideBar(children[5]));
    _buttons.AddButton(_slideBar);
    // The links below capture raw pointers, which keep nothing alive. The tab set, the slide bar
    // and this control must therefore exist for as long as the strip may call back.
    ButtonSet* tabs = _buttonSet.operator->();
    SlideBar* bar = _slideBar.operator->();
    _content = ObjectSmartPointer<ButtonList>(
        new ButtonList(children[6], ButtonList::OwnerLinks{[tabs] { return tabs->GetValue(); },
                                                           [bar] { return bar->GetThumbPosition(); },
                                                           [bar](float knob) { bar->SetThumbPosition(knob); },
                                                           [this](int index) { BuyComfort(index); }}));
    _buttons.AddButton(_content);
}

// The cast to int matters to FollowTab, which subtracts the visible slots: with unsigned sizes a
// short tab would wrap to a huge number instead of going negative.
int ShopControl::ItemCountOf(int tab) const { return static_cast<int>(_content->GetItems(tab).size()); }

// Uses the remembered position, not a live one, so OnMouseMove must store the new position before
// asking. A pointer at (500, 300) with the panel at (100, 250) gives (400, 50).
Point ShopControl::LocalMouse() { return GetLastMousePos() - GetScreenPos(); }

void ShopControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point s = GetScreenPos();
    device.PushMatrix();
    // From here to PopMatrix all drawing is in panel coordinates.
    device.Translate(float(s.x), float(s.y), 0);
    _background->Draw(0, 0);
    _panel->Draw(_panelPos.x, _panelPos.y);
    _buttons.Draw();
    // Drawn after the buttons so that the shadow falls over them; the dragged icon comes later
    // still and stays on top.
    _shadow->Draw(_shadowPos.x, _shadowPos.y);
    // Only a card the strip gave up follows the pointer: one refused for
    // want of money stays in its slot.
    int pressed = _content->GetPressed();
    if (pressed >= 0 && pressed == _content->GetTaken() && _buttonSet->GetValue() == SHOP_BEAUTY) {
        Texture& icon = *_content->GetItems(SHOP_BEAUTY)[std::size_t(pressed)].icon.operator->().operator->();
        Rect r = icon.GetRect();
        Point mouse = _content->GetMousePos();
        // Centres the icon on the pointer: a 60 by 40 icon with the pointer at (200, 100) is drawn
        // at (170, 80).
        icon.Draw(mouse.x - r.width / 2, mouse.y - r.height / 2);
    }
    device.PopMatrix();
}

void ShopControl::Update(float dt)
{
    // A requested cup check goes out at the start of the next Update, once per request.
    if (_checkCupPending) {
        MessageServer::SendMessage(CupRenderReceiver::NAME, CupRenderReceiver::CHECK_FOR_NEW_CUP);
        _checkCupPending = false;
    }
    _advisor.Tick(dt);
    _moverMessages.Update(dt);
    _hintMessages.Update(dt);
    // The buttons move first, so that the two steps after it see this frame's knob and tab.
    // FollowTab comes after FollowKnob because on a tab change it sets both arrows outright and
    // must have the last word.
    _buttons.Update(dt);
    FollowKnob();
    FollowTab();
    RepeatScroll(dt);
    // Hints queued for one card must not appear once the pointer is on another card or on none.
    if (_content->GetHovered() != _lastSelected) {
        _hintMessages.Clear();
        _lastSelected = _content->GetHovered();
    }
    std::string cup = _cup->GetValue();
    // Compared with the last frame's cup, so the reminder is cleared once per change and not in
    // each frame.
    if (cup != _lastCup)
        MessageServer::SendMessage(_tankReceiver, AquariumBottomReceiver::CLEAR_REMINDER);
    _lastCup = cup;
}

// Reacts to the knob's movement since the last frame. Reaching an end switches off the arrow
// pointing there, and leaving that end for the middle switches it on again; a knob at rest sends
// nothing.
void ShopControl::FollowKnob()
{
    float p = _slideBar->GetThumbPosition();
    float q = _lastKnob;
    if (p != q) {
        // With no more items than slots there is nowhere to scroll, so movement alone must not
        // enable an arrow.
        bool scrolls = ItemCountOf(_buttonSet->GetValue()) > ButtonList::VISIBLE_SLOTS;
        if (p < KNOB_START)
            _leftArrow->HandleMessage("enable=false");
        else if (p > KNOB_END)
            _rightArrow->HandleMessage("enable=false");
        else if (q < KNOB_START && scrolls)
            _leftArrow->HandleMessage("enable=true");
        else if (q > KNOB_END && scrolls)
            _rightArrow->HandleMessage("enable=true");
    }
    _lastKnob = p;
}

// Brings sound, slide bar, arrows and tutorial into line with a newly opened tab. The tab is
// polled, so clicks, messages and restored state are all handled here.
void ShopControl::FollowTab()
{
    int tab = _buttonSet->GetValue();
    if (tab == _lastTab)
        return;
    // The tab the screen opens on comes without a sound.
    if (_tabSoundEnabled)
        Sound::GetSoundSystem().PlaySample("tab_change", Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    else
        _tabSoundEnabled = true;
    _lastTab = tab;
    // Scroll steps are the items beyond the visible slots: two items more than fit make two steps,
    // and a tab that fits makes none.
    int n = ItemCountOf(tab);
    // A tab that fits the strip has no scroll steps; a negative count would
    // make the thumb longer than the bar (infinite for an empty tab).
    _slideBar->HandleMessage("set knot " + std::to_string(std::max(0, n - ButtonList::VISIBLE_SLOTS)));
    // Read after the bar has its new step count, since the arrows depend on where the thumb stands
    // now.
    float knob = _slideBar->GetThumbPosition();
    bool right = true;
    bool left = true;
    if (n <= ButtonList::VISIBLE_SLOTS)
        right = left = false;
    else if (knob < KNOB_START)
        left = false;
    else if (knob > KNOB_END)
        right = false;
    // Both arrows are set explicitly, because their state still belongs to the previous tab.
    _rightArrow->HandleMessage(right ? "enable=true" : "enable=false");
    _leftArrow->HandleMessage(left ? "enable=true" : "enable=false");
    _leftArrow->Update(ARROW_LOOK_TIME);
    _rightArrow->Update(ARROW_LOOK_TIME);
    // The tutorial advances only when the opened tab is the one its current step waits for. The
    // receiver is checked first, since the tutorial flag counts as true when it is missing.
    int step = _tutorialStep->GetValue();
    if (((tab == SHOP_FISH && step == TutorialReceiver::FISH_TAB_STEP) ||
         (tab == SHOP_BEAUTY && step == TutorialReceiver::BEAUTY_TAB_STEP)) &&
        PermanentStorage::GetLocalBoolOrDef(TutorialReceiver::IN_TUTORIAL_KEY, true) &&
        MessageServer::IsReceiver(TutorialReceiver::NAME))
        MessageServer::SendMessage(TutorialReceiver::NAME, TutorialReceiver::NEXT);
}

// A held arrow steps again once the first delay has passed, then at the
// repeat rate; the arrow is asked each time whether it is still held.
void ShopControl::RepeatScroll(float dt)
{
    if (_scrollDirection == SCROLL_NONE)
        return;
    _scrollDelay -= dt;
    if (_scrollDelay >= 0.0f)
        return;
    bool right = _scrollDirection == SCROLL_RIGHT;
    Button& arrow = *(right ? _rightArrow : _leftArrow).operator->();
    // The direction stays set when the arrow is not held, so the question is asked again in later
    // frames until "stop" arrives. The delay is already spent, so a renewed hold scrolls without
    // waiting.
    if (!arrow.HandleMessage("down?"))
        return;
    _content->HandleMessage(right ? "right" : "left");
    // Set anew and not added to the remainder, so a long frame causes one step at most and no
    // burst of catching up.
    _scrollDelay = SCROLL_REPEAT_DELAY;
}

bool ShopControl::IsMouseIn()
{
    Point p = LocalMouse();
    // Buttons count even where they reach beyond the background picture, while transparent
    // background pixels do not belong to the panel.
    return _buttons.IsMouseIn(p.x, p.y) || _background->IsOpaquePixel(p.x, p.y);
}

// A release lost on the way (the window lost the mouse meanwhile) would leave
// the press captured for good: the next press ends the old one first.
void ShopControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // The event says the mouse is free while this control still believes it holds it: that
    // mismatch marks the lost release.
    if (!e->IsMouseCaptured() && IsMouseCapturedByThis()) {
        ObjectSmartPointer<MouseUpEvent> lost(new MouseUpEvent(true));
        SafeControl::OnMouseUp(lost);
    }
    SafeControl::OnMouseDown(e);
}

void ShopControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Stored even when another control has handled the move, because LocalMouse reads this value.
    RememberMousePos(e->GetMousePos());
    // Under a control in front (a dialog) the buttons see no hover; the
    // leave that follows ends theirs.
    if (e->IsMouseHandled() && !IsMouseCapturedByThis()) {
        SafeControl::OnMouseMove(e);
        return;
    }
    Point p = LocalMouse();
    _buttons.OnMouseMove(p.x, p.y);
    ObjectWeakPointer<BaseButton> hovered = _buttons.GetHoveredButton();
    // The help context is sent only when the hovered button changes, including the change to no
    // button, and not on each move.
    if (hovered.GetLinkInfo() != _lastHoveredButton.GetLinkInfo()) {
        _lastHoveredButton = hovered;
        MessageServer::SendMessage(SHOP_CONTEXT, hovered == NULL ? std::string(BaseButton::NO_CONTEXT_HELP)
                                                                 : hovered->GetTemplateName());
    }
    SafeControl::OnMouseMove(e);
}

bool ShopControl::WantsActiveCursor()
{
    ObjectWeakPointer<BaseButton> hovered = _buttons.GetHoveredButton();
    ObjectWeakPointer<BaseButton> pressed = _buttons.GetPressedButton();
    // While a button is pressed only that same button shows the active cursor; passing over others
    // during the press does not.
    return hovered != NULL && (pressed == NULL || pressed.GetLinkInfo() == hovered.GetLinkInfo());
}

bool ShopControl::OnCapturedMouseDown()
{
    // If a card is still pressed, this press only puts it back and starts nothing new. Otherwise
    // the result tells whether a button took the press.
    if (_content->GetPressed() >= 0) {
        _content->ClearPressed();
        return false;
    }
    _buttons.OnMouseDown();
    return _buttons.GetPressedButton() != NULL;
}

void ShopControl::ForEachClickTarget(const Visit& visit)
{
    // There is no tab set if CreateButtons gave up early, and then there are no targets either.
    if (_buttonSet == NULL)
        return;
    // The tests handed to the visitor take screen points and hold this origin by value, so they
    // are valid only while the panel stays where it is.
    Point origin = GetScreenPos();
    int index = 0;
    for (const ObjectSmartPointer<BaseButton>& button : _buttons.GetButtons()) {
        BaseButton* raw = button.operator->();
        // Counted before the skips below, so a button's number is its place in the whole group and
        // the strip and tab set use up numbers too.
        ++index;
        if (raw == _content.operator->())
            continue;
        if (raw == _buttonSet.operator->()) {
            // The tab set is a single button, so it is split into one target per tab by the
            // pointer's height within it.
            for (int tab = 0; tab < ButtonSet::TAB_COUNT; ++tab)
                visit("tab " + std::to_string(tab), [this, origin, tab](Point p) {
                    Point local = p - origin;
                    return _buttonSet->IsMouseIn(local.x, local.y) && _buttonSet->TabAt(local.y) == tab;
                });
            continue;
        }
        visit("button " + std::to_string(index), [raw, origin](Point p) {
            Point local = p - origin;
            return raw->IsMouseIn(local.x, local.y);
        });
    }
}

void ShopControl::OnRightButtonDown() { _content->ClearPressed(); }

void ShopControl::OnCapturedMouseUp() { _buttons.OnMouseUp(); }

void ShopControl::OnMouseWheel(int step)
{
    _buttons.OnMouseWheel(step);
    // During the tutorial the wheel still reaches the buttons but does not scroll the strip from
    // here.
    if (PermanentStorage::GetLocalBoolOrDef(TutorialReceiver::IN_TUTORIAL_KEY, true))
        return;
    // The arrows' enabled state serves as the scroll limit. One wheel event moves the strip one
    // step however large its value, and 0 moves nothing.
    if (step < 0 && _leftArrow->HandleMessage("enable?"))
        _content->HandleMessage("left");
    else if (step >= 1 && _rightArrow->HandleMessage("enable?"))
        _content->HandleMessage("right");
}

void ShopControl::OnMouseLeave()
{
    // Only a decoration is carried out of the panel into the tank: a fish or
    // device card pressed and dragged away buys nothing.
    if (_content->GetPressed() >= 0 && _buttonSet->GetValue() == SHOP_BEAUTY)
        StartDragPurchase();
    // Comes after the drag purchase, which has to start while the pressed card is still known.
    _buttons.OnMouseLeave();
    MessageServer::SendMessage(SHOP_CONTEXT, BaseButton::NO_CONTEXT_HELP);
}

void ShopControl::ReceiveMessage(const std::string& message)
{
    if (message == "left" || message == "right") {
        // The first step happens at once; RepeatScroll adds more after the longer first delay if
        // the arrow is still held.
        _content->HandleMessage(message);
        _scrollDirection = message == "left" ? SCROLL_LEFT : SCROLL_RIGHT;
        _scrollDelay = SCROLL_FIRST_DELAY;
        return;
    }
    if (message == "stop") {
        _content->HandleMessage(message);
        _scrollDirection = SCROLL_NONE;
        return;
    }
    // A copy, because cutting the head changes the string, and the checks further down need the
    // whole message.
    std::string rest = message;
    if (String::IsHeadCut(rest, NewShopReceiver::SET_TAB)) {
        int tab = 0;
        ASSERT_TEXT(Int::Scan(rest, tab) && tab >= 0 && tab < SHOP_TAB_COUNT, "false");
        // The clamp keeps the index usable should execution go on after the assertion: with three
        // tabs, a 7 would become 2.
        _buttonSet->SetState(std::clamp(tab, 0, SHOP_TAB_COUNT - 1));
        return;
    }
    if (message == "CheckForDialogs") {
        _advisor.CheckForDialogs();
        return;
    }
    rest = message;
    // These two kinds of message are accepted and deliberately have no effect here.
    if (String::IsHeadCut(rest, "write to ") || String::IsHeadCut(rest, "read from "))
        return;
    // Gets the full message and answers whether it knew it; only a message nobody recognised
    // reaches the assertion.
    if (HandleTransaction(message))
        return;
    ASSERT_TEXT(false, "the <ShopControl> element \"" + GetReceiverName() + "\" knows no message \"" + message + "\"");
}

std::string ShopControl::ReceiveMessageReply(const std::string& query)
{
    if (query == NewShopReceiver::GET_HINT_ICON)
        return _advisor.GetWishIcon(*_content.operator->(), MIN_WISH_UTILITY);
    return "";
}

void ShopControl::BeforePlayerChange()
{
    if (!_isBuilt)
        return;
    ObjectWeakPointer<XmlElement> state = PermanentStorage::GetLocalXmlOrDef(
        SHOP_STATE, ObjectSmartPointer<XmlElement>(new XmlElement(SHOP_STATE_ELEMENT)));
    int tab = _buttonSet->GetValue();
    // Puts the live thumb position of the open tab into the strip's saved values, so the loop
    // below writes it like those of the other tabs.
    _content->SetSavedScroll(tab, _slideBar->GetThumbPosition());
    state->SetIntAttribute("tab", tab);
    for (int i = 0; i < SHOP_TAB_COUNT; ++i)
        state->SetFloatAttribute(SLIDE_NAMES[i], _content->GetSavedScroll(i));
    MessageServer::SendMessage(_tankReceiver, AquariumBottomReceiver::ShopGetFrom(SHOP_STATE));
    // The element is handed over by name, so the name may be dropped only after the receiver has
    // had its message.
    PermanentStorage::UndefLocalName(SHOP_STATE);
}

void ShopControl::AfterPlayerChange()
{
    _tutorialStep = ObjectSmartPointer<PermanentVariableOrDef<Local, int>>(
        new PermanentVariableOrDef<Local, int>(TutorialReceiver::STEP_KEY, 0));
    // An empty element is stored first for the tank receiver to fill by name. If it adds nothing,
    // the shop opens on the first tab with scroll positions of 0.
    PermanentStorage::SetLocalXml(SHOP_STATE, ObjectSmartPointer<XmlElement>(new XmlElement(SHOP_STATE_ELEMENT)));
    MessageServer::SendMessage(_tankReceiver, AquariumBottomReceiver::ShopSetIn(SHOP_STATE));
    ObjectWeakPointer<XmlElement> state = PermanentStorage::GetLocalXml(SHOP_STATE);
    state->SetTreeVisited();
    int tab = state->HasAttribute("tab") ? state->GetIntAttribute("tab") : FIRST_TAB;
    ASSERT_TEXT(tab >= 0 && tab < SHOP_TAB_COUNT, "false");
    tab = std::clamp(tab, 0, SHOP_TAB_COUNT - 1);
    _content->SetLastTab(tab);
    _buttonSet->SetState(tab);
    for (int i = 0; i < SHOP_TAB_COUNT; ++i)
        _content->SetSavedScroll(i, state->GetFloatAttributeOrDef(SLIDE_NAMES[i], 0.0f));
    // Must follow the loop above, which loads the saved position for the tab chosen just before.
    _slideBar->SetThumbPosition(_content->GetSavedScroll(_buttonSet->GetValue()));
    PermanentStorage::UndefLocalName(SHOP_STATE);

    // The keys contain the tank's name, so these variables have to be made anew for the tank that
    // is current now.
    std::string tank = PermanentStorage::GetLocalString(PlayerProgressKeys::CURRENT_TANK);
    _fishIndicator = Indicator(ProgressionStoreKeys::Indicator(tank, TankIndicatorsReceivers::FISH_NAME));
    _beautyIndicator = Indicator(ProgressionStoreKeys::Indicator(tank, TankIndicatorsReceivers::BEAUTY_NAME));
    _comfortIndicator = Indicator(ProgressionStoreKeys::Indicator(tank, TankIndicatorsReceivers::COMFORT_NAME));
    _cup = ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>>(
        new PermanentVariableOrDef<Local, std::string>(PlayerRecordKeys::Cup(tank), "None"));
    // Takes the cup as already seen; otherwise the next Update would treat the difference between
    // two tanks' cups as a change and clear the reminder.
    _lastCup = _cup->GetValue();
    // Comes last, when tab, scroll positions and tank variables are all in place for the strip to
    // load from.
    _content->HandleMessage("reload data");
}
