/*
 * Chains two delays: the second counts only once the first is done, and its progress drives the
 * text's path, alpha and scale.
 */
#include "game/hiddenobject/effects/ExpensiveBonusEffect.h"

namespace {

const float WAIT = 0.25f;
const float SHOWN = 1.5f;
const float LOW_Y = 160;
const FPoint DRIFT(0.0f, 10.0f);

} // namespace

ExpensiveBonusEffect::ExpensiveBonusEffect(FPoint find) : _wait(WAIT), _shown(SHOWN), _text("panel_white_text", "wow!")
{
    FPoint start = BonusText::StartPoint(find, LOW_Y);
    _text.SetPath({start, start + DRIFT});
    _text.SetAlpha({0, 1, 1, 1, 1, 0});
    _text.SetScale({0.1f, 1, 1, 1, 0.1f});
}

void ExpensiveBonusEffect::Update(float dt)
{
    // The step that ends the wait also gives its full dt to _shown.
    _wait.Update(dt);
    if (_wait.IsDone())
        _shown.Update(dt);
}

void ExpensiveBonusEffect::Draw()
{
    if (_wait.IsDone() && !_shown.IsDone())
        _text.Draw(_shown.Progress());
}
