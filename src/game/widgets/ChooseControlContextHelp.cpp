#include "game/widgets/ChooseControlContextHelp.h"

#include "game/storage/XmlElement.h"

namespace {

constexpr float FADE_IN_SPEED = 6.0f;
// Long past any "reshow" delay: the first help waits only for the mouse to rest.
constexpr float LONG_AGO = 1000.0f;

} // namespace

ChooseControlContextHelp::ChooseControlContextHelp(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<Control> owner)
    : _owner(owner), _times(new HelpTimes(xe->GetFirstChildElement("times"))), _speed(FADE_IN_SPEED),
      _outTime(LONG_AGO)
{
}
