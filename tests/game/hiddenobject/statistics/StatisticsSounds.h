#pragma once
#include <memory>
#include <string>
#include <vector>

class SoundsHeard;

// The statistics' samples ("counter", "stat_bonus_train_arrive", "stat_total",
// "stat_bonus_train_short", "stat_bonus_train_long") as tones on the capture
// sink, apart from the picture tests' headers. Heard() names the samples that
// sounded since the last call.
class StatisticsSounds {
public:
    StatisticsSounds();
    ~StatisticsSounds();
    StatisticsSounds(const StatisticsSounds&) = delete;
    StatisticsSounds& operator=(const StatisticsSounds&) = delete;

    std::vector<std::string> Heard();

private:
    std::unique_ptr<SoundsHeard> _sounds;
};
