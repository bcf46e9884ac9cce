/*
 * Lets scenery without motion of its own ignore the time step.
 */
#include "game/tank/scenery/BaseSprite.h"

void BaseSprite::Update(float) {}
