#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/storage/store/PlayerChangeListener.h"
#include "game/storage/store/Variable.h"

#include <map>
#include <set>
#include <string>

// A container that moves itself, with its children, along one axis between
// fixed stop positions (checkpoints). Its two scroll buttons drive it: while
// one is held it slides, at a speed that may grow with the holding time, and
// after the release it glides on to the next checkpoint, so it always comes to
// rest on one. A wheel step over its content acts as a click. It tells its
// buttons, or one dispatcher, whether it stands at either end. Its place and
// motion live in variables, in memory ("object") or per player ("local").
//
// "min pressed" slides towards larger positions, "max pressed" towards
// smaller ones; "set " + a checkpoint jumps there.
class CommonScrollPanelControl : public FixedChildrenListControl, public MessageReceiver, public PlayerChangeListener {
public:
    CommonScrollPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~CommonScrollPanelControl() noexcept(false) override;

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Update(float dt) override;

    // Moves the panel along its axis.
    virtual void SetPanelPosition(int pos) = 0;

    void ReceiveMessage(const std::string& message) override;
    void BeforePlayerChange() override;
    void AfterPlayerChange() override;

    int GetPos();
    void SetPos(int pos);

protected:
    // The subclass makes the position variable once it knows its initial
    // position. The panel stays where the XML put it until its first update,
    // which takes up the stored place before anything is drawn.
    void CreatePositionVariable(int defaultPos);

private:
    void ReadSpeeds(const std::string& templateName);
    void ReadStorage(const std::string& mode);
    void ReadCheckpoints(ObjectWeakPointer<XmlElement> xe);
    bool IsCheckpointRangeHolding(int pos) const;
    int SetIntoRange(int pos) const;
    void Press(int direction);
    void Release(int direction);
    // Runs the glide after a release; the position it comes to.
    int Glide(int pos, int n);
    void NotifyButtons(int pos);
    void SendChanged(const std::string& receiver, const std::string& text, std::string& lastText);

    bool _isObjectStorage = false;
    int _speed;
    std::map<float, int> _speeds;
    std::set<int> _checkpoints;
    ObjectSmartPointer<Variable<int>> _posVariable;
    ObjectSmartPointer<Variable<int>> _directionVariable;
    ObjectSmartPointer<Variable<int>> _prevDirectionVariable;
    ObjectSmartPointer<Variable<float>> _timeVariable;
    ObjectSmartPointer<Variable<int>> _checkpointsToGoVariable;
    int _direction = 0;
    int _prevDirection = 0;
    float _time = 0;
    int _nCheckpointsToGo = 0;
    float _pressTime = 0;
    std::string _minButtonName;
    std::string _maxButtonName;
    std::string _buttonDispatcherName;
    std::string _lastMinButtonText;
    std::string _lastMaxButtonText;
    std::string _lastDispatcherText;
};
