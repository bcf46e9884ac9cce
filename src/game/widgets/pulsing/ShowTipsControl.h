#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/Point.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>
#include <vector>

// The shop screen's tip giver. Each time the screen is built it decides
// whether the player gets a tip and which (a special tip when the progress or
// the tank's indicators call for one, else the next general tip of the tips
// file), and some seconds later shows it through the template
// "ShopTipsTemplate" in the panel list "ShopTipsScreen". "Pause" and
// "Continue" hold the countdown.
class ShowTipsControl : public MouseTransparentControl, public MessageReceiver {
public:
    // The templates this control registers while it builds the tip panel:
    // the tip's wrapped lines, and the filled-in panel.
    static const char* const TIP_TEXT_TEMPLATE;
    static const char* const TIP_PANEL_TEMPLATE;

    ShowTipsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override {}
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    float GetPauseTimer() const { return _pauseTimer; }
    const std::vector<std::string>& GetLines() const { return _lines; }

private:
    bool IsTipWanted();
    void PrepareTip(ObjectWeakPointer<XmlElement> options);
    // The element name of the special tip the player's state calls for, or "".
    std::string ChooseSpecialTip();
    std::string ChooseIndicatorTip();
    std::string ChooseProgressTip();
    // The text of the general tip after the last one shown; "" with the timer
    // stopped when the list is used up.
    bool ChooseGeneralTip(std::string& text);
    void ShowTip();

    std::string _messagesFile;
    std::string _varShowTips;
    std::string _varShowNext;
    float _pauseTimer = 0;
    float _visibleTime = 0;
    Point _tipPosition;
    int _textWidth = 0;
    std::vector<std::string> _lines;
    std::string _currentTip;
    bool _isPaused = false;
};
