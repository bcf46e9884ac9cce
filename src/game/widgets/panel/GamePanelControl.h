#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>
#include <vector>

// A panel of small value displays: each item shows a per-player int or string
// centred on its point, or its picture while the value is empty or zero. The
// messages "Silver only" and "Both" choose which items are visible, by the
// comma-separated item numbers of the two mode lists.
class GamePanelControl : public MouseTransparentControl, public MessageReceiver {
public:
    GamePanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~GamePanelControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    int GetItemCount() const { return static_cast<int>(_items.size()); }
    bool IsItemShown(int index) const { return _items[index]._isShown; }
    const std::string& GetItemText(int index) const { return _items[index]._text; }

    static bool IsEmptyValue(const std::string& text);

private:
    struct Item {
        explicit Item(ObjectWeakPointer<XmlElement> xe);
        void Refresh();

        std::string _text;
        ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _intVariable;
        ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _stringVariable;
        std::string _font;
        Point _position;
        int _effectX;
        int _effectY;
        UsingPointer<Texture> _texture;
        bool _isShown = false;
    };

    // Shows the items the list names; entries that name none are logged and skipped.
    void ShowListed(const std::string& list);

    std::vector<Item> _items;
    std::string _silverOnly;
    std::string _both;
};
