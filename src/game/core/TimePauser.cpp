/*
 * Keeps one count shared by all pausers, raised on construction and lowered on destruction; time
 * is paused while it is above zero.
 */
#include "game/core/TimePauser.h"

#include "game/core/Assert.h"

int& TimePauser::Counter()
{
    static int counter = 0;
    return counter;
}

TimePauser::TimePauser()
{
    int& _counter = Counter();
    ASSERT(_counter >= 0);
    ++_counter;
    ASSERT(_counter > 0);
}

TimePauser::~TimePauser() noexcept(false)
{
    int& _counter = Counter();
    ASSERT(_counter > 0);
    --_counter;
}

bool TimePauser::IsPaused() { return Counter() > 0; }
