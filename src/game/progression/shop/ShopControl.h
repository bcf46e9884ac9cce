#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButtonManager.h"
#include "game/gui/tree/ClickTargetSource.h"
#include "game/gui/tree/SafeControl.h"
#include "game/gui/tree/TimedMessageQueue.h"
#include "game/media/textures/Texture.h"
#include "game/progression/shop/ShopAdvisor.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/store/PlayerChangeListener.h"
#include "game/widgets/AquariumBottomReceiver.h"

#include <string>

class Button;
class ButtonList;
class ButtonSet;
class SlideBar;

// The shop panel over the tank ("New Shop"): the tabs, the way to the tank
// choice, two arrows, the dive-now button, a slide bar and the item strip,
// drawn between the panel's background and its shadow. It scrolls the strip
// from the arrows (held ones repeat), the wheel and the slide bar, keeps the
// arrows enabled only where the strip can move, answers a fish's wish with an
// item's icon, lets the advisor remark on the purchases, and keeps the tab and
// each tab's scroll per player through the tank, which outlives the screen.
class ShopControl : public SafeControl, public MessageReceiver, public PlayerChangeListener, public ClickTargetSource {
public:
    static constexpr float SCROLL_FIRST_DELAY = 0.3f;
    static constexpr float SCROLL_REPEAT_DELAY = 0.1f;
    static constexpr float KNOB_START = 0.001f;
    static constexpr float KNOB_END = 0.999f;
    static constexpr float MIN_WISH_UTILITY = 0.05f;
    enum ScrollDirection { SCROLL_NONE = 0, SCROLL_LEFT = 1, SCROLL_RIGHT = 2 };

    ShopControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ShopControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    bool IsMouseIn() override;
    bool OnCapturedMouseDown() override;
    void OnRightButtonDown() override;
    void OnCapturedMouseUp() override;
    void OnMouseWheel(int step) override;
    bool WantsActiveCursor() override;
    void OnMouseLeave() override;
    // Each tab, arrow and button of the panel; the strip's cards are the
    // strip's (GetContent), which a walk drags as well as clicks.
    void ForEachClickTarget(const Visit& visit) override;

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;
    void BeforePlayerChange() override;
    void AfterPlayerChange() override;

    ObjectWeakPointer<ButtonList> GetContent() const { return _content; }
    ObjectWeakPointer<ButtonSet> GetButtonSet() const { return _buttonSet; }
    ObjectWeakPointer<SlideBar> GetSlideBar() const { return _slideBar; }
    ObjectWeakPointer<Button> GetLeftArrow() const { return _leftArrow; }
    ObjectWeakPointer<Button> GetRightArrow() const { return _rightArrow; }
    int GetScrollDirection() const { return _scrollDirection; }

private:
    void ReadPictures(ObjectWeakPointer<XmlElement> xe);
    void CreateButtons(ObjectWeakPointer<XmlElement> xe);
    void FollowKnob();
    void FollowTab();
    void RepeatScroll(float dt);
    int ItemCountOf(int tab) const;
    Point LocalMouse();
    // The buying and selling that the buttons, dialogs and the tank ask for
    // by message; false for a text that is none of theirs.
    bool HandleTransaction(const std::string& message);
    // The mouse left the panel with an item of the strip held.
    void StartDragPurchase();
    int DragPrice(int index) const;
    void BuyFish();
    void CompleteDragPurchase();
    // A click on a device of the strip.
    void BuyComfort(int index);
    // The one way anything is paid for: the money, the money that rises from
    // the point, the kind's cost with its indicator, the tank's count and the
    // record of the purchases in a row. Only after every check has passed.
    void Pay(int tab, int index, int price, Point moneyAt);
    void OpenFishSale();
    void SellFish(const std::string& id);
    void OpenItemSale(const std::string& id);
    void SellItem();
    void CancelItemSale();
    // The kind's cost moved by the share of one item, and its indicator after it.
    void ChangeKindCost(int tab, int share);
    // The item exists in the tab and its money, count and kind's cost are numbers.
    bool IsTradeable(int tab, int index);
    // Tradeable, and the money covers the price; a want of money is answered.
    bool CanBuy(int tab, int index, int price);
    ObjectSmartPointer<XmlElement> FishSellDialog(ObjectWeakPointer<XmlElement> fishTemplate);

    ShopAdvisor _advisor;
    std::string _lastCup;
    TimedMessageQueue _hintMessages;
    TimedMessageQueue _moverMessages;
    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _tutorialStep;
    BaseButtonManager _buttons;
    ObjectSmartPointer<Button> _leftArrow;
    ObjectSmartPointer<Button> _rightArrow;
    ObjectSmartPointer<ButtonList> _content;
    ObjectSmartPointer<ButtonSet> _buttonSet;
    ObjectSmartPointer<SlideBar> _slideBar;
    UsingPointer<Texture> _background;
    UsingPointer<Texture> _shadow;
    Point _shadowPos;
    UsingPointer<Texture> _panel;
    Point _panelPos;
    float _lastKnob = -1.0f;
    int _lastTab = -1;
    std::string _tankReceiver = AquariumBottomReceiver::NAME;
    int _scrollDirection = SCROLL_NONE;
    float _scrollDelay = 0.0f;
    ObjectSmartPointer<PermanentVariable<Local, int>> _money;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _fishIndicator;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _beautyIndicator;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _comfortIndicator;
    ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _cup;
    bool _tabSoundEnabled = false;
    bool _checkCupPending = true;
    int _lastSelected = -1;
    ObjectSmartPointer<PermanentVariable<Local, bool>> _itemBuying;
    int _beauty = -1;
    std::string _sellIcon;
    int _sellPrice = 0;
    ObjectWeakPointer<BaseButton> _lastHoveredButton;
    // Until the whole panel is built there is no state worth saving.
    bool _isBuilt = false;
};
