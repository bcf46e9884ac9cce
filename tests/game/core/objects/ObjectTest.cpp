/*
 * Checks the life of an object and its link record: both come from pools, and the record stays
 * behind while weak links remain. Deletion by hand is allowed as long as no hard link exists; an
 * owned object is reported instead. Destructors here may throw, so further tests follow a failed
 * check out of a destructor and confirm that memory still returns to the pools. Pool heads are
 * compared by address, which works because the block freed last is handed out first.
 */
#include "game/core/failure/Assert.h"
#include "game/core/objects/Object.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "support/CountedObject.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace CZ_TEST_FILE {

namespace {

void* RecordPoolHead() { return Poolable::Heads()[sizeof(LinkInfo)]; }

// Nothing sets _released to true, so destroying an instance always fails its check. This gives the
// tests a destructor that throws.
class FailsWhenDestroyed : public Interface {
public:
    ~FailsWhenDestroyed() noexcept(false) override { ASSERT(_released); }
    bool _released = false;
};

// An exception leaving a noexcept destructor ends the program at once, so these types must allow
// one through.
static_assert(!std::is_nothrow_destructible<Object>::value, "");
static_assert(!std::is_nothrow_destructible<FailsWhenDestroyed>::value, "");
static_assert(!std::is_nothrow_destructible<CountedObject>::value, "");
static_assert(sizeof(LinkInfo) == 8, "a link record is an 8-byte pooled block");

} // namespace

TEST(ObjectTest, NewObjectHasEmptyRecordFromPool)
{
    auto* object = new CountedObject();
    const LinkInfo* info = object->GetLinkInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_hardLinkCount, 0);
    EXPECT_EQ(info->_weakLinkCount, 0);
    // The object was never adopted, so it must be deleted by hand.
    delete object;
}

TEST(ObjectTest, DestroyedWithoutLinksReturnsObjectAndRecordToPools)
{
    int destroyed = 0;
    auto* object = new DerivedCountedObject(&destroyed);
    const LinkInfo* info = object->GetLinkInfo();
    delete static_cast<Object*>(object);

    EXPECT_EQ(destroyed, 1);
    // Deleted through Object, yet given back with its full size.
    EXPECT_EQ(Poolable::Heads()[sizeof(DerivedCountedObject)], static_cast<void*>(object));
    EXPECT_EQ(RecordPoolHead(), info);
}

TEST(ObjectTest, RecordOutlivesObjectUntilLastWeakLink)
{
    auto* object = new CountedObject();
    ObjectWeakPointer<CountedObject> first(object);
    ObjectWeakPointer<CountedObject> second(first);
    const LinkInfo* info = first.GetLinkInfo();
    // Weak links do not forbid deletion. The record is marked with -1 and stays until both
    // pointers let go.
    delete object;

    EXPECT_EQ(info->_hardLinkCount, -1);
    EXPECT_EQ(info->_weakLinkCount, 2);
    first = ObjectWeakPointer<CountedObject>();
    EXPECT_EQ(info->_weakLinkCount, 1);
    EXPECT_NE(RecordPoolHead(), info);

    second = ObjectWeakPointer<CountedObject>();
    EXPECT_EQ(RecordPoolHead(), info);
}

TEST(ObjectTest, CopyGetsItsOwnRecord)
{
    // This object lives on the stack, so it is watched through a weak pointer; a hard one would
    // delete it with the last link.
    CountedObject original;
    original._value = 5;
    ObjectWeakPointer<CountedObject> weak(&original);
    {
        CountedObject copy(original);
        EXPECT_EQ(copy._value, 5);
        EXPECT_NE(copy.GetLinkInfo(), original.GetLinkInfo());
        EXPECT_EQ(copy.GetLinkInfo()->_weakLinkCount, 0);
        // Assignment copies the values but leaves each object with the record it was created with.
        copy = original;
        EXPECT_NE(copy.GetLinkInfo(), original.GetLinkInfo());
    }
    // Neither the copy nor its destruction touched the links of the original.
    EXPECT_EQ(original.GetLinkInfo()->_weakLinkCount, 1);
    EXPECT_EQ(original.GetLinkInfo()->_hardLinkCount, 0);
}

TEST(ObjectTest, FailingDestructorInsideThrowScopeIsCaught)
{
    int caught = 0;
    TemporaryLog log;
    // While this scope lives, a failed check throws an exception instead of ending the program.
    AssertionThrowScope scope;
    auto* object = new FailsWhenDestroyed();
    const LinkInfo* info = object->GetLinkInfo();
    try {
        delete object;
    } catch (const AssertionFailedException& failure) {
        ++caught;
        EXPECT_EQ(RefusalIn(failure.GetText()), "Assertion failed in ObjectTest.cpp") << failure.GetText();
    }
    EXPECT_EQ(caught, 1);
    // The Object part and the memory were still released during the unwinding.
    EXPECT_EQ(RecordPoolHead(), info);
    // The object's block is first in the pool for its size, so its memory was released although
    // the destructor threw.
    EXPECT_EQ(Poolable::Heads()[sizeof(FailsWhenDestroyed)], static_cast<void*>(object));

    // The same through the last hard link.
    caught = 0;
    try {
        // The owner ends with the try block; its destructor deletes the object and has to let the
        // exception pass.
        ObjectSmartPointer<FailsWhenDestroyed> owner(new FailsWhenDestroyed());
    } catch (const AssertionFailedException&) {
        ++caught;
    }
    EXPECT_EQ(caught, 1);
}

TEST(ObjectTest, DestroyingOwnedObjectIsReportedAndNotDeletedAgain)
{
    int destroyed = 0;
    std::string deleteFailure;
    std::string releaseFailure = FailureOf([&] {
        ObjectSmartPointer<CountedObject> owner(new CountedObject(&destroyed));
        // The arrow operator gives the raw pointer while the owner keeps its link. The inner call
        // catches this first failure, so the owner still runs its own release when the outer
        // function ends.
        deleteFailure = FailureOf([&] { delete owner.operator->(); });
    });
    EXPECT_EQ(deleteFailure, "_linkInfo->_hardLinkCount == 0");
    // The owner's release stops at its check instead of deleting a second time.
    EXPECT_EQ(releaseFailure, "_info->_hardLinkCount > 0");
    // Derived parts are destroyed before Object's check runs, so the counter rose once even though
    // the deletion was reported.
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectDeathTest, DestroyingOwnedObjectEndsProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TemporaryLog log;
    // Without an exception scope the first check, in Object.cpp, ends the child process, so the
    // owner's release is not reached.
    EXPECT_EXIT(
        {
            ObjectSmartPointer<CountedObject> owner(new CountedObject());
            delete owner.operator->();
        },
        ::testing::ExitedWithCode(1), "Assertion failed: .*\n\n.*Object\\.cpp, line [0-9]+");
}

} // namespace CZ_TEST_FILE
