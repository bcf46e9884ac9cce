/*
 * Gives sprites a default update that ignores the time step.
 */
#include "game/tank/BaseSprite.h"

void BaseSprite::Update(float) {}
