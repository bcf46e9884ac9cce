/*
 * Runs two independent wait-then-show chains, one for the title and one for the amount. Both are
 * stepped in each update, and a text is drawn only between the end of its own wait and the end of
 * its own showing.
 */
#include "game/hiddenobject/effects/SpeedBonusEffect.h"

#include "game/app/resources/ResourceManager.h"

#include <string>

namespace {

const float TITLE_WAIT = 0.25f;
const float TITLE_SHOWN = 1.5f;
// The amount comes later and stays longer: it ends after about 0.5 + 1.7 = 2.2 seconds, the title
// after 0.25 + 1.5 = 1.75.
const float AMOUNT_WAIT = 0.5f;
const float AMOUNT_SHOWN = 1.7f;
const float LOW_Y = 200;
const FPoint AMOUNT_BELOW(0.0f, -30.0f);
// Both texts pop up over the busy field and are read in passing, so the title
// takes the amount's large font; "white18" is sized for the cassette's label.
const char* const FONT = "loading";

} // namespace

SpeedBonusEffect::SpeedBonusEffect(FPoint find, int bonus)
    : _titleWait(TITLE_WAIT), _titleShown(TITLE_SHOWN), _amountWait(AMOUNT_WAIT), _amountShown(AMOUNT_SHOWN),
      _bonus(bonus), _title(FONT, GetStringResource("EffectSpeedBonus")), _amount(FONT, "+$" + std::to_string(bonus))
{
    FPoint start = BonusText::StartPoint(find, LOW_Y);
    // Two equal keys keep the text in place, so only its scale and alpha change.
    _title.SetPath({start, start});
    _title.SetScale({0.1f, 1.1f, 1.0f, 1.1f, 0.1f});
    _title.SetAlpha({0, 1, 1, 1, 1, 0});
    FPoint amountStart = start + AMOUNT_BELOW;
    _amount.SetPath({amountStart, amountStart});
    _amount.SetScale({0.1f, 1, 1, 1, 0.1f});
    _amount.SetAlpha({0, 1, 1, 1, 1, 0});
}

void SpeedBonusEffect::Update(float dt)
{
    _titleWait.Update(dt);
    if (_titleWait.IsDone())
        _titleShown.Update(dt);
    _amountWait.Update(dt);
    if (_amountWait.IsDone())
        _amountShown.Update(dt);
}

void SpeedBonusEffect::Draw()
{
    if (_titleWait.IsDone() && !_titleShown.IsDone())
        _title.Draw(_titleShown.Progress());
    if (_amountWait.IsDone() && !_amountShown.IsDone())
        _amount.Draw(_amountShown.Progress());
}
