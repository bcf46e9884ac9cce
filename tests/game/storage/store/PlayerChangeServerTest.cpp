/*
 * Checks the server that tells listeners before and after a change of player. A listener is
 * registered by being constructed and unregistered by being destroyed, and its destructor has to
 * call AllowDestruction once, which also gives it a last BeforePlayerChange. Watcher counts its
 * calls and records its address in a shared list, from which the tests read who was told and in
 * what order.
 */
#include "game/storage/store/PlayerChangeServer.h"

#include "../StoreTestSupport.h"
#include "game/storage/store/PlayerChangeListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Shared by the tests and also filled by watchers being destroyed, so it is cleared before each
// test. The addresses are compared and never followed, since the object may be gone.
std::vector<const void*> told;

class Watcher : public PlayerChangeListener {
public:
    std::function<void()> onBefore;
    int beforeCount = 0;
    int afterCount = 0;

    // The last BeforePlayerChange has to start here: once the base destructor runs, a virtual call
    // no longer reaches this class. A destructor is noexcept by default, so noexcept(false) is
    // needed for a failed check to leave it as an exception.
    ~Watcher() noexcept(false) override { AllowDestruction(); }

    void BeforePlayerChange() override
    {
        ++beforeCount;
        told.push_back(this);
        // Runs after the watcher has recorded itself, so a callback that clears the list removes
        // this entry too.
        if (onBefore)
            onBefore();
    }
    void AfterPlayerChange() override { ++afterCount; }
};

// Forgets to allow its destruction, or allows it twice.
class CarelessWatcher : public PlayerChangeListener {
public:
    bool allowTwice = false;
    ~CarelessWatcher() noexcept(false) override
    {
        if (allowTwice) {
            AllowDestruction();
            AllowDestruction();
        }
    }
    void BeforePlayerChange() override {}
    void AfterPlayerChange() override {}
};

class PlayerChangeServerTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        told.clear();
    }
};

} // namespace

TEST_F(PlayerChangeServerTest, ListenersAreRegisteredForTheirWholeLifeAndToldInAddressOrder)
{
    // Other listeners may already be registered, so the counts are taken relative to this one.
    std::size_t base = PlayerChangeServer::GetListenerCount();
    std::vector<ObjectSmartPointer<Watcher>> watchers;
    for (int i = 0; i < 5; ++i)
        watchers.emplace_back(new Watcher);
    EXPECT_EQ(PlayerChangeServer::GetListenerCount(), base + 5);

    PlayerChangeServer::NotifyBeforePlayerChange();
    PlayerChangeServer::NotifyAfterPlayerChange();
    std::vector<const void*> expected;
    for (auto& w : watchers)
        expected.push_back(w.operator->());
    // Creation order need not be address order, so the expected list is sorted before comparing.
    std::sort(expected.begin(), expected.end());
    EXPECT_THAT(told, ElementsAreArray(expected));
    for (auto& w : watchers) {
        EXPECT_EQ(w->beforeCount, 1);
        EXPECT_EQ(w->afterCount, 1);
    }

    // Going away stores the state once more, as before a change of player.
    Watcher* first = watchers.front().operator->();
    told.clear();
    watchers.erase(watchers.begin());
    EXPECT_THAT(told, ElementsAre(first));
    EXPECT_EQ(PlayerChangeServer::GetListenerCount(), base + 4);
}

TEST_F(PlayerChangeServerTest, ListenersMayComeAndGoWhileTheyAreTold)
{
    std::vector<ObjectSmartPointer<Watcher>> watchers;
    for (int i = 0; i < 4; ++i)
        watchers.emplace_back(new Watcher);
    std::sort(watchers.begin(), watchers.end(),
              [](const auto& a, const auto& b) { return a.operator->() < b.operator->(); });

    // The first one told destroys the last one and creates a new one.
    ObjectSmartPointer<Watcher> born;
    // Destroying the last watcher records it once more, and the first has just recorded itself.
    // Clearing drops both entries, leaving those told afterwards: watchers 1 and 2.
    watchers[0]->onBefore = [&] {
        watchers[3] = ObjectSmartPointer<Watcher>();
        born = ObjectSmartPointer<Watcher>(new Watcher);
        told.clear();
    };
    PlayerChangeServer::NotifyBeforePlayerChange();
    // Destruction calls BeforePlayerChange again, and born is destroyed before watchers. A
    // callback left in place would then assign to a dead pointer.
    watchers[0]->onBefore = nullptr;
    EXPECT_EQ(watchers[1]->beforeCount, 1);
    EXPECT_EQ(watchers[2]->beforeCount, 1);
    EXPECT_EQ(born->beforeCount, 0);
    EXPECT_THAT(told, ElementsAre(watchers[1].operator->(), watchers[2].operator->()));
}

TEST_F(PlayerChangeServerTest, DestructionMustBeAllowedExactlyOnce)
{
    EXPECT_REFUSED_IN(ObjectSmartPointer<CarelessWatcher>(new CarelessWatcher), "PlayerChangeListener.cpp");
    EXPECT_REFUSED_IN(
        {
            ObjectSmartPointer<CarelessWatcher> watcher(new CarelessWatcher);
            watcher->allowTwice = true;
        },
        "PlayerChangeListener.cpp");
}

TEST_F(PlayerChangeServerTest, RegistrationMistakesFail)
{
    ObjectSmartPointer<Watcher> watcher(new Watcher);
    ObjectWeakPointer<PlayerChangeListener> weak(watcher);
    // The constructor has already registered the watcher, so adding it by hand is a duplicate.
    EXPECT_REFUSED_IN(PlayerChangeServer::AddListener(weak), "PlayerChangeServer.cpp");
    EXPECT_REFUSED_IN(
        {
            PlayerChangeServer::RemoveListener(weak);
            PlayerChangeServer::RemoveListener(weak);
        },
        "PlayerChangeServer.cpp");
}

} // namespace CZ_TEST_FILE
