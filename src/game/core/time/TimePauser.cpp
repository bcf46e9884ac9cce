#include "game/core/time/TimePauser.h"

#include "game/core/failure/Assert.h"
#include "game/core/time/PausableClock.h"

int& TimePauser::Counter()
{
    static int counter = 0;
    return counter;
}

PausableClock*& TimePauser::Clock()
{
    static PausableClock* clock = nullptr;
    return clock;
}

void TimePauser::SetClock(PausableClock* clock) { Clock() = clock; }

bool TimePauser::IsLoading() { return Clock() != nullptr && Clock()->IsLoading(); }

TimePauser::TimePauser() : _loading(IsLoading())
{
    // Every slow step of the load (a picture, a control, a resource group)
    // starts with a pauser: where a stop request is seen at once, however
    // long the step it would otherwise wait behind.
    if (_loading)
        Clock()->OnLoadingStep();
    int& _counter = Counter();
    ASSERT(_counter >= 0);
    if (_counter == 0 && !_loading && Clock() != nullptr)
        Clock()->PauseClock();
    ++_counter;
    ASSERT(_counter > 0);
}

TimePauser::~TimePauser() noexcept(false)
{
    int& _counter = Counter();
    ASSERT_TEXT(_loading == IsLoading(), "_loading == Core::appInstance->_loading");
    ASSERT(_counter > 0);
    --_counter;
    if (_counter == 0 && !_loading && Clock() != nullptr)
        Clock()->ResumeClock();
    ASSERT(_counter >= 0);
}

bool TimePauser::IsPaused() { return Counter() > 0; }
