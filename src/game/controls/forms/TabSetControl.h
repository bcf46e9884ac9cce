#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/forms/OneTabControl.h"
#include "game/controls/forms/TabOrder.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"
#include "game/storage/store/PlayerChangeListener.h"

#include <string>
#include <vector>

// Overlapping tabs ("tabs" holding OneTabControl elements) of which one is in
// front. A press that a rear tab takes brings it to the front with the sound
// "tab_change" and, once armed by a script ("report tab change to " a
// receiver, then "set change message " a text), sends that text once. The
// order, front first, is kept per player in the string variable named by the
// receiver name + " tab order", so each player finds his tabs as he left
// them.
class TabSetControl : public Control, public MessageReceiver, public PlayerChangeListener {
public:
    TabSetControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~TabSetControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;
    void Update(float dt) override;

    void ReceiveMessage(const std::string& message) override;

    // Writes the order into the active player's variable.
    void BeforePlayerChange() override;
    // Takes up the active player's order; the first tab in front when he has
    // none or it does not fit these tabs.
    void AfterPlayerChange() override;

    // Tab indices (document order), front first.
    const std::vector<int>& GetOrder() const { return _order.GetOrder(); }

private:
    ObjectWeakPointer<OneTabControl> Tab(int index) const;
    ObjectWeakPointer<OneTabControl> FrontTab() const;
    // The front tab is Front only while the set works on its tabs.
    template <class Pass>
    void WithFrontTabInFront(Pass pass);
    void BringToFront(std::size_t position);
    void ReadStoredOrder(const std::string& text);

    std::vector<ObjectSmartPointer<OneTabControl>> _tabs;
    int _tabCount = 0;
    TabOrder _order{0};
    std::string _orderVariableName;
    std::string _reportTo;
    std::string _changeMessage;
};
