/*
 * Pins down the life of a controller inside the manager. An added controller waits as pending
 * until AddPending makes it active and gives it one update with dt 0 as set-up. From then on each
 * Update asks it whether it is finished, and advances it only if it is neither finished nor
 * paused. Recorders write these steps into one shared journal, and the tests compare that journal
 * to fix the order of calls.
 */
#include "game/core/time/ControllerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Writes what happens to it into a shared journal: "A:0" for an update with
// dt 0, "A:0.5", "A?" for each IsFinished question, "A~" when deleted.
class Recorder : public IController {
public:
    Recorder(const std::string& name, std::vector<std::string>& journal) : IController(name), _journal(journal) {}
    ~Recorder() noexcept(false) override { _journal.push_back(GetName() + "~"); }

    void Update(float dt) override
    {
        _journal.push_back(GetName() + ":" + Format(dt));
        if (_onUpdate)
            _onUpdate(dt);
    }
    bool IsFinished() override
    {
        _journal.push_back(GetName() + "?");
        // The count is compared before it grows: with _finishAfter 0 the first question already
        // gets true, with 2 the third one does. When _finishAfter is negative, questions are not
        // counted at all.
        return _finishAfter >= 0 && _asked++ >= _finishAfter;
    }

    static std::string Format(float dt)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%g", dt);
        return text;
    }

    // Answers finished from the (n + 1)-th question on; never when negative.
    int _finishAfter = -1;
    std::function<void(float)> _onUpdate;

private:
    // Held by reference and written to even by the destructor, so the journal must outlive the
    // recorder.
    std::vector<std::string>& _journal;
    int _asked = 0;
};

class ControllerManagerTest : public ::testing::Test {
protected:
    // The manager owns the new controller and deletes it. The returned pointer is for setting it
    // up and must not be used once the controller has finished.
    Recorder* Make(const std::string& name)
    {
        auto* made = new Recorder(name, journal);
        manager.addController(made);
        return made;
    }

    // Declared before the manager so that it is destroyed after it: controllers the manager
    // deletes at the end still write their "~" here.
    std::vector<std::string> journal;
    Core::ControllerManager manager;
};

using Journal = std::vector<std::string>;

} // namespace

TEST_F(ControllerManagerTest, ControllersJoinAtAddPendingWithASetUpUpdateAndRunInOrderOfAdding)
{
    Make("A");
    Make("B");
    EXPECT_TRUE(manager.HasPending());
    manager.Update(0.5f);
    EXPECT_EQ(journal, Journal{}) << "pending controllers do not run yet";

    manager.AddPending();
    EXPECT_FALSE(manager.HasPending());
    EXPECT_EQ(manager.GetCount(), 2);
    manager.Update(0.5f);
    // Both set-up updates come first, from AddPending. In Update the question and the advance go
    // in pairs, A's before B's.
    EXPECT_EQ(journal, (Journal{"A:0", "B:0", "A?", "A:0.5", "B?", "B:0.5"}));
}

TEST_F(ControllerManagerTest, PausedControllerIsSetUpAndAskedButNotAdvanced)
{
    Recorder* paused = Make("P");
    paused->SetPaused(true);
    manager.AddPending();
    manager.Update(0.25f);
    manager.Update(0.25f);
    // A pause does not hold back the set-up update. The two frames leave only their questions.
    EXPECT_EQ(journal, (Journal{"P:0", "P?", "P?"}));

    paused->SetPaused(false);
    manager.Update(0.25f);
    EXPECT_EQ(journal.back(), "P:0.25");
}

TEST_F(ControllerManagerTest, FinishedInItsFirstFrameGetsNoRealUpdateAndIsDeletedInThatUpdate)
{
    Make("F")->_finishAfter = 0;
    Make("K");
    manager.AddPending();
    manager.Update(0.1f);
    // F is deleted only after K has had its turn, but still within the same Update.
    EXPECT_EQ(journal, (Journal{"F:0", "K:0", "F?", "K?", "K:0.1", "F~"}));
    EXPECT_EQ(manager.GetCount(), 1);

    journal.clear();
    manager.Update(0.1f);
    EXPECT_EQ(journal, (Journal{"K?", "K:0.1"})) << "a finished controller is never asked again";
}

TEST_F(ControllerManagerTest, ControllerAddedDuringAnUpdateWaitsForTheNextAddPending)
{
    Recorder* spawner = Make("S");
    manager.AddPending();
    spawner->_onUpdate = [this](float dt) {
        if (dt > 0)
            Make("N");
    };
    manager.Update(1.0f);
    EXPECT_TRUE(manager.HasPending());
    EXPECT_EQ(journal, (Journal{"S:0", "S?", "S:1"})) << "the new controller is not set up during the update";

    // Without this, S would add another controller in the next Update.
    spawner->_onUpdate = nullptr;
    manager.AddPending();
    EXPECT_EQ(journal.back(), "N:0");
    journal.clear();
    manager.Update(1.0f);
    EXPECT_EQ(journal, (Journal{"S?", "S:1", "N?", "N:1"}));
}

TEST_F(ControllerManagerTest, ControllerAddedDuringItsSetUpJoinsOneAddPendingLater)
{
    Recorder* parent = Make("A");
    parent->_onUpdate = [this](float dt) {
        if (dt == 0)
            Make("B");
    };
    manager.AddPending();
    // B was added while AddPending was at work on A. It must stay pending rather than join the
    // same round.
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_TRUE(manager.HasPending());
    parent->_onUpdate = nullptr;
    manager.AddPending();
    EXPECT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(journal, (Journal{"A:0", "B:0"}));
}

TEST_F(ControllerManagerTest, ManagerDeletesWhatItStillHoldsWhenItGoes)
{
    {
        Core::ControllerManager local;
        local.addController(new Recorder("active", journal));
        local.AddPending();
        local.addController(new Recorder("waiting", journal));
    }
    // "waiting" has no ":0" entry, as it never became active. Pending controllers are deleted
    // before active ones.
    EXPECT_EQ(journal, (Journal{"active:0", "waiting~", "active~"}));
}

} // namespace CZ_TEST_FILE
