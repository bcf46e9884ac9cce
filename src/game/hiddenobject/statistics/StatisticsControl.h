#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/hiddenobject/statistics/StatRowLayer.h"

#include <string>

class XmlElement;

// The statistics screen after a level: on "Init" it turns the level into
// money (the found items, the hint bonus and one bonus by mode, stored in
// "temp:Level money total"), opens the statistics dialog from its template and
// plays the rows on their time line; the OK button fades in a second after
// the last row. The rows are drawn where the dialog's two markers stand.
class StatisticsControl : public MouseTransparentControl, public MessageReceiver {
public:
    StatisticsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~StatisticsControl() noexcept(false) override {}

    void Draw() override {}
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    float GetOkTimer() const { return _okTimer; }
    int GetExtraHeight() const { return _extraHeight; }
    const Stat::RowLayer& GetInnerRows() const { return _innerProcesses; }
    const Stat::RowLayer& GetOuterRows() const { return _outerProcesses; }

    // Moves and stretches the template's parts by the room the rows need:
    // every "fix_NAME" attribute adds its factor times the extra height to NAME.
    static void FixTemplate(ObjectWeakPointer<XmlElement> xe, int extraHeight);

private:
    void Init();
    void CountMoney();
    void ComputeMoney();
    void BuildRows();
    void OpenDialog();
    void ShowOkButton();

    int _modeIndex = 0;
    Stat::RowLayer _innerProcesses;
    Stat::RowLayer _outerProcesses;
    int _extraHeight = 0;
    int _innerPosX = 0;
    int _innerPosY = 0;
    bool _hasLevelMoneyRow = false;
    bool _hasHintBonusRow = false;
    bool _hasTimeBonus = false;
    bool _hasSpeedBonus = false;
    bool _hasAccuracyBonus = false;
    bool _hasMegaBonus = false;
    int _hintBonus = 0;
    int _timeBonus = 0;
    int _speedBonus = 0;
    int _accuracyBonus = 0;
    int _megaBonus = 0;
    int _totalMoney = 0;
    int _levelMoney = 0;
    float _okTimer = 0;
    bool _isOkTimerRunning = false;
    int _firstColumnX;
    int _secondColumnX;
};
