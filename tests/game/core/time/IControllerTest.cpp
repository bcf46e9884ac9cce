/*
 * Checks the starting state of the controller base class through the smallest concrete subclass: a
 * new controller is neither paused nor found finished, and one made without a name is called
 * "noname".
 */
#include "game/core/time/IController.h"

#include <gtest/gtest.h>

#include <memory>

namespace CZ_TEST_FILE {

namespace {

// The least a controller must define.
class Idle : public IController {
public:
    Idle() = default;
    explicit Idle(const std::string& name) : IController(name) {}
    void Update(float) override {}
    bool IsFinished() override { return false; }
};

} // namespace

TEST(IControllerTest, NewControllerIsRunningAndNamed)
{
    std::unique_ptr<IController> unnamed(new Idle());
    EXPECT_EQ(unnamed->GetName(), "noname");
    EXPECT_FALSE(unnamed->IsFoundFinished());
    EXPECT_FALSE(unnamed->IsPaused());

    std::unique_ptr<IController> named(new Idle("fade"));
    EXPECT_EQ(named->GetName(), "fade");
    EXPECT_FALSE(named->IsFoundFinished());
    EXPECT_FALSE(named->IsPaused());
}

} // namespace CZ_TEST_FILE
