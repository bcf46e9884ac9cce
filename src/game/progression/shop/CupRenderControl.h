#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/buttons/HoverPress.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/gui/tree/TimedMessageQueue.h"
#include "game/media/particles/LayeredEffectList.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/widgets/textures/TextureContainer.h"

#include <string>
#include <vector>

// The cup the current tank has won, and the award of the next one: "None"
// becomes "Silver" once the tank's fish, beauty and comfort indicators all
// reach 1, "Silver" becomes "Gold" once they all reach 2. The shop asks for
// the check with "CheckForNewCup"; the award glows over the cup picture, sounds,
// and sends the shop script on to the tank choice. The children (the shop's
// indicator bars) stand beside the cup and step aside for it.
//
// A "variable" naming a per-tank cup (with ".tankId.") is the shop's form,
// with the pictures of each tank; any other is the main screen's form, which
// shows only its children and a restarted glow.
class CupRenderControl : public FixedChildrenListControl, public MessageReceiver, public MousePosRememberer {
public:
    // What one frame shows: the cup pictures in drawing order, in the
    // control's own space, and how the children are drawn.
    struct Picture {
        int index;
        FPoint position;
        float alpha;
    };
    struct Drawing {
        std::vector<Picture> pictures;
        // The picture a glow starts over when none runs yet; NO_PICTURE for none.
        int glowPicture = NO_PICTURE;
        float childrenOffset = 0;
        float childrenAlpha = 1;
        bool childrenVisible = true;
    };
    static constexpr int NO_PICTURE = -1;
    // The order of the shop's pictures.
    static constexpr int FIRST = 0;
    static constexpr int SECOND = 1;
    static constexpr int FIRST_SECOND = 2;

    CupRenderControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~CupRenderControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    // The frame as things stand now.
    Drawing PlanDrawing();

    const std::string& GetTank() const { return _tank; }
    bool IsMainMode() const { return _isMainMode; }
    bool HasAwardTimer() const { return _awardTimer != NULL; }
    // Only while HasAwardTimer.
    ObjectWeakPointer<FlarePosition> GetAwardTimer() const { return _awardTimer; }
    const LayeredEffectList& GetEffects() const { return _effects; }
    bool IsNewCup() const { return _isNewCup; }

private:
    void ReadPictures(ObjectWeakPointer<XmlElement> xe);
    void ApplyAwardRule();
    void ResetForDevelopment();
    void StartAwardTimer(float flareLife, float beforeFirstFlare);
    void PlanAward(Drawing& drawing, float phase, const std::string& shown) const;
    void PlanIdle(Drawing& drawing, const std::string& shown) const;
    void AddPicture(Drawing& drawing, int index, float alpha) const;
    void StartGlow(int index);
    bool IsMouseOverCup();
    bool AreIndicatorsAtLeast(float level);

    std::string _tank;
    bool _isMainMode;
    std::vector<PositionedTexture> _pictures;
    ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _cup;
    ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _shownCup;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _fish;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _beauty;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _comfort;
    ObjectSmartPointer<FlarePosition> _awardTimer;
    LayeredEffectList _effects;
    TimedMessageQueue _messageQueue;
    HoverPress _press;
    bool _isNewCup = false;
};
