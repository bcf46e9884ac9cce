/*
 * Checks how a layered list of effects is updated, drawn and emptied. StepEffect writes each call
 * and its own destruction into a log shared by the test, and the tests compare that log with the
 * expected steps, which pins down both the order of calls and the moment an effect is let go.
 */
#include "game/media/particles/LayeredEffectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Writes its steps down and ends after a number of updates.
class StepEffect : public EffectBase {
public:
    // Keeps a reference to the log, which therefore has to outlive the effect. With updatesToLive
    // 0 the effect is finished from the start.
    StepEffect(std::vector<std::string>& log, std::string name, int updatesToLive)
        : _log(log), _name(std::move(name)), _updatesLeft(updatesToLive)
    {
    }
    // Logging here shows when the list drops its effect; push_back may throw, which
    // noexcept(false) lets through.
    ~StepEffect() noexcept(false) override { _log.push_back(_name + " gone"); }

    void Draw() override { _log.push_back(_name + " draw"); }
    void Update(float dt) override
    {
        // Logs whole milliseconds; 0.5 and 0.25 are exact in binary, so the cast cuts nothing off.
        _log.push_back(_name + " update " + std::to_string(int(dt * 1000)));
        --_updatesLeft;
    }
    bool IsFinished() override { return _updatesLeft <= 0; }

private:
    std::vector<std::string>& _log;
    std::string _name;
    int _updatesLeft;
};

} // namespace

TEST(LayeredEffectListTest, FinishedEffectsGoAtTheNextUpdateWithoutBeingMovedOn)
{
    std::vector<std::string> log;
    // Declared after the log so that it is destroyed before it, as effects still in the list write
    // to the log when they go.
    LayeredEffectList effects;
    effects.emplace_back(1, ObjectSmartPointer<EffectBase>(new StepEffect(log, "a", 1)));
    effects.emplace_back(2, ObjectSmartPointer<EffectBase>(new StepEffect(log, "b", 2)));
    effects.emplace_back(1, ObjectSmartPointer<EffectBase>(new StepEffect(log, "c", 0)));

    // The finished check comes before each effect's update: "c" goes without an update, "a" falls
    // from 1 to 0 but stays in the list, "b" falls from 2 to 1.
    UpdateEffects(effects, 0.5f);
    // "a" ended in its update and is still there to be drawn once more.
    EXPECT_EQ(log, (std::vector<std::string>{"a update 500", "b update 500", "c gone"}));
    log.clear();
    DrawEffects(effects, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a draw"}));

    log.clear();
    UpdateEffects(effects, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a gone", "b update 250"}));
    log.clear();
    // "b" reached 0 in the update before, so this call only removes it.
    UpdateEffects(effects, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"b gone"}));
    EXPECT_TRUE(effects.empty());
}

TEST(LayeredEffectListTest, EachLayerDrawsItsOwnEffectsInListOrder)
{
    std::vector<std::string> log;
    LayeredEffectList effects;
    for (auto entry : {std::make_pair(2, "a"), std::make_pair(1, "b"), std::make_pair(2, "c")})
        effects.emplace_back(entry.first, ObjectSmartPointer<EffectBase>(new StepEffect(log, entry.second, 1)));
    struct Case {
        int layer;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {{2, {"a draw", "c draw"}}, {1, {"b draw"}}, {3, {}}};
    for (const Case& c : cases) {
        log.clear();
        DrawEffects(effects, c.layer);
        EXPECT_EQ(log, c.drawn) << c.layer;
    }
    log.clear();
    effects.clear();
    // Clearing the list destroys each of the three effects once; the order is left open.
    EXPECT_EQ(log.size(), 3u);
}

} // namespace CZ_TEST_FILE
