#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/store/VariableScope.h"

#include <string>
#include <vector>

// How many hints the player holds: the hints owned plus the seahorses on
// their way into the vessel, as the string resource "<n> hints" cut into lines
// 80 pixels wide. A change of the number cross-fades the old text into the new
// one over a second with a small pulse, and a rise is heard.
class HintsTitleControl : public MouseTransparentControl, public MessageReceiver {
public:
    static constexpr int MAX_LINE_WIDTH = 80;

    // "position", "messageReceiver" and the child "font" (name).
    HintsTitleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~HintsTitleControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    // Nothing is addressed to the counter: every message is ignored.
    void ReceiveMessage(const std::string&) override {}

    int GetShown() const { return _shown; }
    bool IsChanging() const { return _isChanging; }
    // The lines of the text for a number.
    std::vector<std::string> GetLines(int number) const;

private:
    int GetTotal();
    void CheckChange();
    void DrawLines(int number, float alpha) const;

    ObjectSmartPointer<PermanentVariable<Local, int>> _hints;
    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _preHints;
    std::string _font;
    int _shown;
    bool _isChanging = false;
    float _changeTime = 0;
};
