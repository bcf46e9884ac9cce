#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/ClickTargetSource.h"
#include "game/gui/tree/Control.h"
#include "game/media/textures/Texture.h"
#include "game/progression/choose/ChooseControlContextHelp.h"
#include "game/progression/choose/ChooseControlItem.h"

#include <functional>
#include <string>
#include <vector>

// The tank-choice screen: a background and its items (a 3D book per tank,
// the cups won, the cassettes, flat pictures) in one scene kept in depth
// order. The pointer hovers and presses the items; one item at a time plays
// its animation as the active item, and what it reports when it is done
// becomes a text message for the receiver the XML names. It shows the help of
// the item under the pointer, and a template laid over the screen for a few
// seconds on request.
class ChooseControl : public Control,
                      public MousePosRememberer,
                      public MessageReceiver,
                      public ChooseControlContextHelp,
                      public ClickTargetSource {
public:
    // The cups and cassettes are made by their own code, entered here before
    // a screen that lists them is built. A cup is made from its element, the
    // flag that it stands in its place already and the tank view (none for the
    // mega cup, whose flag is whether it was shown).
    using CupMaker = std::function<ObjectSmartPointer<ChooseControlItem>(
        ObjectWeakPointer<XmlElement> element, bool placed, ObjectWeakPointer<Control> child)>;
    using CassetteMaker = std::function<ObjectSmartPointer<ChooseControlItem>(ObjectWeakPointer<XmlElement> element)>;
    static void SetCupMaker(CupMaker maker);
    static void SetCassetteMaker(CassetteMaker maker);

    ChooseControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ChooseControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;
    // The items a click acts on (books, cups, cassettes), each where no item
    // before it in the hit order covers it; none while an item is on the move.
    void ForEachClickTarget(const Visit& visit) override;
    // "From movie " + id, "try unlock", "show mega cup", "showtemplate " + name.
    void ReceiveMessage(const std::string& message) override;

    const std::vector<ObjectSmartPointer<ChooseControlItem>>& GetItems() const { return _items; }
    const std::vector<ObjectWeakPointer<ChooseControlItem>>& GetBooks() const { return _books; }
    ObjectWeakPointer<ChooseControlItem> GetActiveItem() const { return _activeItem; }
    ObjectWeakPointer<ChooseControlItem> GetHoveredItem() const { return _hoveredItem; }
    ObjectWeakPointer<Control> GetOverlay() const { return _overlay; }
    float GetOverlayAlpha() const { return _overlayAlpha; }
    float GetOverlayTime() const { return _overlayTime; }

private:
    void MakeItems(ObjectWeakPointer<XmlElement> itemsXml);
    void MakeBook(ObjectWeakPointer<XmlElement> itemXml, const std::string& curTank, bool& firstBook);
    void MakeCup(ObjectWeakPointer<XmlElement> itemXml);
    void Append(ObjectSmartPointer<ChooseControlItem> item) { _items.push_back(item); }
    void SortByDepth();
    // The item's message, when it starts with "pse:", goes to every item as a command.
    void Broadcast(ObjectWeakPointer<ChooseControlItem> item);
    void Leave(bool broadcast);
    void ActOnFinished(std::string message);
    void UpdateOverlay(float dt);

    UsingPointer<Texture> _background;
    ObjectSmartPointer<Control> _child;
    std::vector<ObjectSmartPointer<ChooseControlItem>> _items;
    std::vector<ObjectWeakPointer<ChooseControlItem>> _books;
    // The books told "Stand by" as the screen was built.
    std::vector<ObjectWeakPointer<ChooseControlItem>> _standbyBooks;
    std::vector<ObjectWeakPointer<ChooseControlItem>> _cassettes;
    ObjectWeakPointer<ChooseControlItem> _megaCup;
    ObjectSmartPointer<ChooseControlItem> _hoveredItem;
    ObjectWeakPointer<ChooseControlItem> _activeItem;
    std::string _reciver;
    ObjectSmartPointer<Control> _overlay;
    float _overlayAlpha = 0;
    float _overlayTime = 0;
};
