/*
 * Hands the five sample names to a SoundsHeard and defaults the destructor here, where unique_ptr
 * sees that type complete.
 */
#include "StatisticsSounds.h"

#include "game/gui/SoundsHeard.h"

StatisticsSounds::StatisticsSounds()
    : _sounds(std::make_unique<SoundsHeard>(std::vector<std::string>{
          "counter", "stat_bonus_train_arrive", "stat_total", "stat_bonus_train_short", "stat_bonus_train_long"}))
{
}

StatisticsSounds::~StatisticsSounds() = default;

std::vector<std::string> StatisticsSounds::Heard() { return _sounds->Heard(); }
