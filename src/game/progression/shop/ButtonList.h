#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButtonManager.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/textures/Texture.h"
#include "game/progression/shop/ShopItem.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <functional>
#include <string>

class Button;
class XmlElement;

// The shop's strip of item icons ("Content"): five slots of the current tab
// of the current tank, scrolled by whole items, the slot under the pointer
// raised with its description balloon, guide picture and indicator hints, and
// clicks turned into purchases or into requests to the shop and the tank. The
// owner draws, updates and feeds it the mouse; it follows the owner's tab and
// slider and writes the slider back.
class ButtonList : public BaseButtonManager {
public:
    static constexpr int VISIBLE_SLOTS = 5;
    static constexpr int SLOT_GAP = 3;
    static constexpr int FIRST_SLOT_X = 4;
    static constexpr int STAR_LEVELS = 6;
    static constexpr float FADE_TIME = 0.13f;
    static constexpr float FADE_HOLD = 0.5f;
    static constexpr int NEIGHBOUR_PROBE = 10;
    static constexpr int FISH_CORNER_RADIUS = 32;
    static constexpr float SNAP_SLIDE_TIME = 0.1f;
    static constexpr float ARROW_SLIDE_TIME = 0.2f;
    static constexpr float SNAP_TOLERANCE = 0.0001f;
    static constexpr float HINT_GRACE = 1.0f;

    enum GuideState { GUIDE_HIDDEN, GUIDE_FADING_IN, GUIDE_SHOWN, GUIDE_FADING_OUT };

    // How the list reaches its owner's current tab and slider (0 at the first
    // item, 1 at the last scroll step), and the owner's purchase of the device
    // of a comfort slot clicked: the shop buys every kind of item one way.
    struct OwnerLinks {
        std::function<int()> tab;
        std::function<float()> slider;
        std::function<void(float)> setSlider;
        std::function<void(int)> buyComfort;
    };

    ButtonList(ObjectWeakPointer<XmlElement> xe, OwnerLinks owner);
    ~ButtonList() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    // Only over an opaque pixel of a visible slot's background.
    bool IsMouseIn(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseMove(int x, int y) override;
    // "left", "right", "reload data" (false after their work), "stop" (true).
    bool HandleMessage(const std::string& text) override;

    // The indicator value of a tab's total cost.
    float GetIndicatorValue(int tab, int total) const;
    // What buying the item would add to its tab's indicator.
    float GetHintValue(int tab, int index);
    void ShowDescription();
    void HideDescription();

    // Appends the items of one section of a content file to the tab; reports
    // a missing or bad element or attribute with the element and the file.
    static void ReadSection(ObjectWeakPointer<XmlElement> section, int tab, const std::string& itemElementName,
                            const std::string& namePrefix, ShopContent& content);
    // The highest level whose threshold the cost reaches; -1 below all.
    static int GetStars(int cost, const int (&thresholds)[STAR_LEVELS]);
    // The whole content file, read apart from the list: nothing of it is kept
    // unless all of it is good.
    static ShopContent ReadContentFile(const std::string& fileName);

    const std::vector<ShopItem>& GetItems(int tab) const { return _content.items[tab]; }
    int GetHovered() const { return _hovered; }
    // The selected item is the one under the pointer; a tutorial purchase drops it.
    void ClearSelected() { _hovered = -1; }
    // A price that the next drag purchase is charged in place of the item's cost.
    void SetFixedPrice(int price)
    {
        _fixedPrice = price;
        _hasFixedPrice = true;
    }
    bool HasFixedPrice() const { return _hasFixedPrice; }
    int GetFixedPrice() const { return _fixedPrice; }
    void ClearFixedPrice() { _hasFixedPrice = false; }
    int GetPressed() const { return _pressed; }
    void ClearPressed() { _pressed = -1; }
    int GetTaken() const { return _taken; }
    void ClearTaken() { _taken = -1; }
    float GetScroll() const { return _scroll; }
    float GetSavedScroll(int tab) const { return _savedScroll[tab]; }
    void SetSavedScroll(int tab, float scroll) { _savedScroll[tab] = scroll; }
    // The tab last seen by the update: the one whose scroll is the live one.
    void SetLastTab(int tab) { _lastTab = tab; }
    bool IsSliding() const { return _slideTimer != NULL; }
    // The strip's pixel offset now, the slide included.
    int GetOffset() const;
    Point GetMoneyEffectPoint() const { return _moneyEffect; }
    Point GetMousePos() const { return _mouse; }
    GuideState GetGuideState() const { return _guideState; }
    float GetGuideTimer() const { return _guideTimer; }

private:
    void Construct(ObjectWeakPointer<XmlElement> xe);
    int CurrentTab() const;
    int ItemCount() const { return static_cast<int>(_content.items[CurrentTab()].size()); }
    int Step() const { return _slotWidth + SLOT_GAP; }
    // Pixels from the first to the last scroll position; 0 when the tab never scrolls.
    int ScrollRange() const;
    bool CanScroll() const { return ItemCount() > VISIBLE_SLOTS; }
    int SlotX(int i, int offset) const { return FIRST_SLOT_X + i * Step() + offset; }
    // The slot under the point in the list's owner space, -1 for none.
    int SlotAt(int x, int y) const;
    Point SlotLocal(int index, int x, int y) const;
    bool IsNearFishCorner(int index) const;
    void Scroll(int direction);
    void SnapToSlider();
    void FollowTab();
    void ReactToHoverChange();
    void FollowFishCorner();
    void SendHint(int tab, float value);
    void ClearHints();
    void RefuseForMoney();
    // A decoration taken from its slot goes back once neither the press nor a
    // drag purchase in the tank holds it.
    void ReturnTakenItem();
    void ReloadData();
    bool IsApproachingNeighbour();
    void DrawSlot(int index, int x, bool raised);
    void DrawGuide();
    int Money() const;

    OwnerLinks _owner;
    Point _origin;
    int _width = 0;
    int _height = 0;
    std::string _fileName;
    ObjectSmartPointer<Button> _minusButton;
    ObjectSmartPointer<Button> _plusButton;
    UsingPointer<Texture> _minusPicture;
    UsingPointer<Texture> _plusPicture;
    Point _minusPos;
    Point _plusPos;
    UsingPointer<Texture> _circle;
    Point _circlePos;
    UsingPointer<Texture> _guide;
    Point _guidePos;
    UsingPointer<Texture> _iconBackground;
    UsingPointer<Texture> _fishBackground;
    UsingPointer<Texture> _bought;
    int _slotWidth = 0;

    std::string _tank;
    ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _cup;
    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _tutorialStep;
    ObjectSmartPointer<PermanentVariableOrDef<Local, bool>> _inTutorial;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _indicators[SHOP_TAB_COUNT];
    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _costs[SHOP_TAB_COUNT];

    ShopContent _content;
    int _hovered = -1;
    int _pressed = -1;
    int _taken = -1;
    int _lastHovered = -1;
    float _scroll = 0.0f;
    float _savedScroll[SHOP_TAB_COUNT] = {0.0f, 0.0f, 0.0f};
    int _slideOffset = 0;
    ObjectSmartPointer<FlarePosition> _slideTimer;
    int _lastTab = -1;
    Point _mouse;
    Point _previousMouse;
    bool _isOverMinus = false;
    bool _isFishCornerPress = false;
    int _fishHintState = 0;
    float _descriptionDelay = 0.0f;
    float _hintResetDelay = 0.0f;
    Point _moneyEffect;
    GuideState _guideState = GUIDE_HIDDEN;
    float _guideTimer = 0.0f;
    int _fixedPrice = 0;
    bool _hasFixedPrice = false;
};
