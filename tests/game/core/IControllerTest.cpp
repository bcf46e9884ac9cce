/*
 * Tests the starting fields of a controller and its use through the base pointer, with a small
 * countdown that ends once its updates add up to one second.
 */
#include "game/core/IController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Countdown : public IController {
public:
    Countdown() = default;
    explicit Countdown(const std::string& name) : IController(name) {}
    void Update(float dt) override { _left -= dt; }
    bool IsFinished() override { return _left <= 0; }
    float _left = 1.0f;
};

} // namespace

TEST(IControllerTest, NewControllerIsRunningAndNamed)
{
    std::unique_ptr<IController> unnamed(new Countdown());
    EXPECT_EQ(unnamed->_name, "noname");
    EXPECT_FALSE(unnamed->_isFinished);
    EXPECT_FALSE(unnamed->_isPaused);

    std::unique_ptr<IController> named(new Countdown("fade"));
    EXPECT_EQ(named->_name, "fade");
    // 1.0 - 0.6 leaves 0.4, and the second step brings it below zero, to -0.2.
    named->Update(0.6f);
    EXPECT_FALSE(named->IsFinished());
    named->Update(0.6f);
    EXPECT_TRUE(named->IsFinished());
}
