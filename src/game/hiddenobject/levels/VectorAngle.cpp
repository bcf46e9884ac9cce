#include "game/hiddenobject/levels/VectorAngle.h"

#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"

float VectorAngle::AngleOf(const FPoint& v)
{
    const float turn = Math::PI * 2;
    float angle = v.GetAngle();
    if (angle < 0)
        angle += turn;
    else if (angle >= turn)
        angle -= turn;
    // The addition rounds: a tiny negative angle plus a turn is the turn itself.
    if (angle >= turn)
        angle = 0;
    ASSERT_TEXT(0 <= angle && angle < turn, "0 <= ans && ans < Math::PI * 2");
    return angle;
}
