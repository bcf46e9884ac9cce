#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentGlobalLocalVariable.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>

// The options dialog's invisible controller. The dialog's check boxes and
// sliders write their stored variables themselves; this control applies the
// display mode and the two volumes as soon as they change (also while the
// dialog is open), keeps the values the dialog opened with so that Cancel can
// put them back, slides the dialog in and out and tells whoever opened it
// that it closed.
class OptionsDispatcherControl : public MouseTransparentControl, public MessageReceiver {
public:
    OptionsDispatcherControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override {}
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

private:
    void SaveValues();
    void RestoreValues();
    // Slides the dialog out and sends the finish message; the dialog is idle
    // again before the opener hears of it, so that it may open it at once.
    void Close();
    void FollowFullScreenWish();

    bool _isShowing = false;
    float _savedSoundVolume = 0;
    float _savedMusicVolume = 0;
    bool _savedFullScreen = false;
    bool _savedCursorCustom = false;
    bool _savedFieldHints = false;
    bool _savedShopTips = false;
    std::string _reportFinishTo;
    std::string _finishMessage;
    ObjectSmartPointer<PermanentVariable<Global, bool>> _screensaverMode;
    ObjectSmartPointer<PermanentGlobalLocalVariable<bool>> _fullScreen;
    ObjectSmartPointer<PermanentGlobalLocalVariable<bool>> _cursorCustom;
    ObjectSmartPointer<PermanentVariableOrDef<Local, bool>> _fieldHints;
    ObjectSmartPointer<PermanentVariableOrDef<Local, bool>> _shopTips;
    ObjectSmartPointer<PermanentGlobalLocalVariable<float>> _soundVolume;
    ObjectSmartPointer<PermanentGlobalLocalVariable<float>> _musicVolume;
};
