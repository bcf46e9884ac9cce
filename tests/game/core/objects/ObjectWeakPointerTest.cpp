/*
 * Checks how weak pointers share a link record with the object they point to and with its owning
 * smart pointers. The record holds a hard and a weak count, and while weak links remain it
 * outlives the deleted object, with the hard count at -1. The tests follow a link through copying,
 * assignment, casting and the death of the object, up to the release of the record into its pool.
 * Refused uses are compared as failure text, except for one that must end the process.
 */
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "support/CountedObject.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

// Converting to Interface or Object goes through virtual bases here.
class Shared : public virtual Interface {
public:
    int _a = 1;
};
class Diamond : public Shared, public virtual Interface {
public:
    int _b = 2;
};

class WeakPointerTest : public ::testing::Test {
protected:
    // The pointer member would make the destructor potentially throwing.
    ~WeakPointerTest() noexcept override {}
    // A weak pointer whose object is gone: record (-1, 1).
    void SetUp() override
    {
        // The owner dies at the end of SetUp and deletes the object, so _dead is left with the
        // record alone.
        ObjectSmartPointer<CountedObject> owner(new CountedObject(&_destroyed));
        _dead = owner;
    }
    int _destroyed = 0;
    ObjectWeakPointer<CountedObject> _dead;
};

} // namespace

TEST(ObjectWeakPointerTest, WeakLinksCountWithoutOwning)
{
    int destroyed = 0;
    auto* object = new CountedObject(&destroyed);
    {
        ObjectWeakPointer<CountedObject> first(object);
        ObjectWeakPointer<CountedObject> second(first);
        ObjectWeakPointer<CountedObject> third;
        third = second;
        // One link each from construction, copy and assignment. Assigning the empty third has no
        // old link to release.
        EXPECT_EQ(object->GetLinkInfo()->_weakLinkCount, 3);
        EXPECT_EQ(object->GetLinkInfo()->_hardLinkCount, 0);
        third->_value = 4;
    }
    // The record can still be read with both counts at 0, because the living object keeps it. No
    // hard link was ever made, so the object has to be deleted by hand below.
    EXPECT_EQ(object->GetLinkInfo()->_weakLinkCount, 0);
    EXPECT_EQ(object->_value, 4);
    EXPECT_EQ(destroyed, 0);
    delete object;
}

TEST_F(WeakPointerTest, SeesDeletion)
{
    EXPECT_EQ(_destroyed, 1);
    EXPECT_EQ(_dead.GetLinkInfo()->_hardLinkCount, -1);
    EXPECT_EQ(_dead.GetLinkInfo()->_weakLinkCount, 1);
    // Comparing with NULL asks whether a target was set, not whether it still lives. A dead
    // pointer is therefore not NULL, and a NULL test is no check for life.
    EXPECT_TRUE(_dead != NULL);
    EXPECT_FALSE(_dead == NULL);
}

TEST_F(WeakPointerTest, DeadObjectCannotBeReached)
{
    // Each way to the dead object has its own check, which the header named in the text tells
    // apart: access and kind test in the base, the cast in the weak pointer, a new hard link in
    // the smart pointer.
    EXPECT_EQ(Refusal([&] { _dead->_value = 1; }), "Assertion failed in ObjectPointerBase.h");
    EXPECT_EQ(Refusal([&] { _dead.IsKindOf<CountedObject>(); }), "Assertion failed in ObjectPointerBase.h");
    EXPECT_EQ(Refusal([&] { _dead.DynamicCast<DerivedCountedObject>(); }), "Assertion failed in ObjectWeakPointer.h");
    EXPECT_EQ(Refusal([&] { ObjectSmartPointer<CountedObject> hard(_dead); }),
              "Assertion failed in ObjectSmartPointer.h");

    // Another size: a new CountedObject would take the dead one's block.
    ObjectSmartPointer<CountedObject> owner(new DerivedCountedObject());
    EXPECT_EQ(Refusal([&] { owner = _dead; }), "Assertion failed in ObjectSmartPointer.h");
    // The failed assignment kept the old link.
    EXPECT_EQ(owner.GetLinkInfo()->_hardLinkCount, 1);
    EXPECT_EQ(_dead.GetLinkInfo()->_weakLinkCount, 1);
}

TEST_F(WeakPointerTest, CopiesOfDeadPointerWorkAndLastReleaseFreesRecord)
{
    const LinkInfo* info = _dead.GetLinkInfo();
    ObjectWeakPointer<CountedObject> copy(_dead);
    ObjectWeakPointer<CountedObject> assigned;
    assigned = copy;
    assigned = _dead; // same record: nothing
    // The links are _dead, copy and assigned. The second assignment to assigned meets the same
    // record and must not count again.
    EXPECT_EQ(info->_weakLinkCount, 3);

    copy = ObjectWeakPointer<CountedObject>();
    assigned = ObjectWeakPointer<CountedObject>();
    EXPECT_EQ(info->_weakLinkCount, 1);
    _dead = ObjectWeakPointer<CountedObject>();
    // info is compared as an address only, since its record is freed by now. The block released
    // last is the head of the pool list for its size.
    EXPECT_EQ(Poolable::Heads()[sizeof(LinkInfo)], info);
}

TEST(ObjectWeakPointerDeathTest, DereferencingDeadPointerEndsProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TemporaryLog log;
    ObjectWeakPointer<CountedObject> weak;
    {
        ObjectSmartPointer<CountedObject> owner(new CountedObject());
        weak = owner;
    }
    // The statement runs in a child process, so the exit with code 1 does not touch the state
    // here. The access goes through the base's check, hence the header in the pattern.
    EXPECT_EXIT(weak->_value = 1, ::testing::ExitedWithCode(1),
                "^Assertion failed\nAssertion failed: .*\n\n.*ObjectPointerBase\\.h, line [0-9]+");
}

TEST(ObjectWeakPointerTest, AssignmentDecidesByRecord)
{
    auto* first = new CountedObject();
    auto* second = new CountedObject();
    ObjectWeakPointer<CountedObject> pointer(first);
    ObjectSmartPointer<CountedObject> owner(second);

    pointer = owner;
    // The old record loses its link before the new one is counted. first lives on without any
    // link, which is why it is deleted at the end.
    EXPECT_EQ(first->GetLinkInfo()->_weakLinkCount, 0);
    EXPECT_EQ(second->GetLinkInfo()->_weakLinkCount, 1);
    pointer = owner;
    EXPECT_EQ(second->GetLinkInfo()->_weakLinkCount, 1);
    pointer = NULL;
    EXPECT_TRUE(pointer == NULL);
    EXPECT_EQ(second->GetLinkInfo()->_weakLinkCount, 0);
    delete first;
}

TEST(ObjectWeakPointerTest, DynamicCast)
{
    ObjectSmartPointer<CountedObject> owner(new DerivedCountedObject());
    ObjectWeakPointer<CountedObject> weak(owner);
    ObjectWeakPointer<DerivedCountedObject> derived = weak.DynamicCast<DerivedCountedObject>();
    EXPECT_EQ(derived->_extra, 7);
    // The cast result is a weak link of its own next to weak, and it adds no hard link.
    EXPECT_EQ(owner.GetLinkInfo()->_weakLinkCount, 2);
    EXPECT_EQ(owner.GetLinkInfo()->_hardLinkCount, 1);
    EXPECT_EQ(Refusal([&] { weak.DynamicCast<UnrelatedObject>(); }), "Assertion failed in ObjectWeakPointer.h");
    // An empty pointer casts to an empty one without a report, while the living object of the
    // wrong type above is refused.
    EXPECT_TRUE(ObjectWeakPointer<CountedObject>().DynamicCast<UnrelatedObject>() == NULL);
}

TEST(ObjectWeakPointerTest, DeadObjectCopiedThroughVirtualBase)
{
    ObjectWeakPointer<Diamond> weak;
    {
        ObjectSmartPointer<Diamond> owner(new Diamond());
        weak = owner;
        ObjectWeakPointer<Interface> living(weak);
        EXPECT_EQ(living.operator->(), static_cast<Interface*>(owner.operator->()));
    }
    // Scribble over the freed block as a reuse would, then convert.
    ObjectSmartPointer<Diamond> reuse(new Diamond());
    // Finding a virtual base normally means reading the object, and this one is dead. The
    // conversions have to work from the link without looking into the block.
    ObjectWeakPointer<Object> asObject(weak);
    ObjectWeakPointer<Interface> asInterface;
    asInterface = weak;
    EXPECT_TRUE(asObject != NULL);
    EXPECT_TRUE(asInterface != NULL);
    // Counts weak, asObject and asInterface; living gave its link back at the end of the block
    // above.
    EXPECT_EQ(weak.GetLinkInfo()->_weakLinkCount, 3);
    EXPECT_EQ(Refusal([&] { asInterface->GetLinkInfo(); }), "Assertion failed in ObjectPointerBase.h");
}

} // namespace CZ_TEST_FILE
