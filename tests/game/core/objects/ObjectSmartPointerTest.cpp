/*
 * Checks the owning pointer of a reference counting scheme. Each object has a link record with a
 * hard and a weak count; hard links keep the object alive, and weak links keep just the record.
 * The tests follow the counts through copying, assigning, casting and resetting, and use a
 * destruction counter to see when the object goes. Several keep the record's address, since it can
 * still be read after the object's deletion as long as a weak link remains.
 */
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "support/CountedObject.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <set>

namespace CZ_TEST_FILE {

namespace {

// Reads through the record, so the pointer must not be empty: an empty one has no record.
int HardCount(const ObjectPointerBase<CountedObject>& pointer) { return pointer.GetLinkInfo()->_hardLinkCount; }

// A chain element that owns its successor, so deleting one node also releases the link to the
// next. The counter belongs to the test and must outlive the nodes.
class Node : public Interface {
public:
    explicit Node(int* destroyed) : _destroyed(destroyed) {}
    ~Node() noexcept(false) override { ++*_destroyed; }
    ObjectSmartPointer<Node> _next;
    int _index = 0;

private:
    int* _destroyed;
};

} // namespace

TEST(ObjectSmartPointerTest, LastHardLinkDeletesObject)
{
    int destroyed = 0;
    auto* object = new CountedObject(&destroyed);
    // Taken while the object exists; after its deletion this address is merely compared with the
    // pool's head.
    const LinkInfo* info = object->GetLinkInfo();
    {
        ObjectSmartPointer<CountedObject> first(object);
        EXPECT_EQ(info->_hardLinkCount, 1);
        {
            ObjectSmartPointer<CountedObject> second(first);
            ObjectSmartPointer<CountedObject> third;
            third = second;
            // The count covers first, second and third; the inner two give up their links at the
            // closing brace.
            EXPECT_EQ(info->_hardLinkCount, 3);
        }
        EXPECT_EQ(info->_hardLinkCount, 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    // The record returned last is the first one in the pool for its size.
    EXPECT_EQ(Poolable::Heads()[sizeof(LinkInfo)], info);
}

TEST(ObjectSmartPointerTest, EmptyPointers)
{
    ObjectSmartPointer<CountedObject> none;
    ObjectSmartPointer<CountedObject> fromNull(static_cast<CountedObject*>(NULL));
    EXPECT_TRUE(none == NULL);
    EXPECT_FALSE(fromNull != NULL);
    EXPECT_EQ(fromNull.GetLinkInfo(), nullptr);
    ObjectSmartPointer<CountedObject> copy(none);
    EXPECT_TRUE(copy == NULL);
    // An empty pointer passes the kind test for any class, even an unrelated one, and casting it
    // gives another empty pointer.
    EXPECT_TRUE(none.IsKindOf<UnrelatedObject>());
    EXPECT_TRUE(none.DynamicCast<DerivedCountedObject>() == NULL);
}

TEST(ObjectSmartPointerTest, SecondAdoptionIsReported)
{
    auto* object = new CountedObject();
    ObjectSmartPointer<CountedObject> owner(object);
    // A raw pointer may be adopted only while the object has no hard link. The refusal comes
    // before the count changes, so it stays at 1.
    EXPECT_EQ(Refusal([&] { ObjectSmartPointer<CountedObject> again(object); }),
              "Assertion failed in ObjectSmartPointer.h");
    EXPECT_EQ(HardCount(owner), 1);
}

TEST(ObjectSmartPointerDeathTest, SecondAdoptionEndsProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TemporaryLog log;
    // The statement runs in a child process. No exception scope is active there, so the failed
    // check prints its message and exits with code 1.
    EXPECT_EXIT(
        {
            auto* object = new CountedObject();
            ObjectSmartPointer<CountedObject> owner(object);
            ObjectSmartPointer<CountedObject> again(object);
        },
        ::testing::ExitedWithCode(1), "Assertion failed: .*\n\n.*ObjectSmartPointer\\.h, line [0-9]+");
}

TEST(ObjectSmartPointerTest, HardCopyOfWeakPointerToNewObjectOwnsIt)
{
    int destroyed = 0;
    // A weak link does not own the object, so nothing would delete it until the hard copy below
    // takes over.
    ObjectWeakPointer<CountedObject> weak(new CountedObject(&destroyed));
    const LinkInfo* info = weak.GetLinkInfo();
    EXPECT_EQ(info->_hardLinkCount, 0);
    {
        ObjectSmartPointer<CountedObject> hard(weak);
        EXPECT_EQ(info->_hardLinkCount, 1);
    }
    EXPECT_EQ(destroyed, 1);
    // A count of -1 marks a record whose object is gone, as opposed to 0 for one not yet owned.
    EXPECT_EQ(info->_hardLinkCount, -1);
    EXPECT_EQ(info->_weakLinkCount, 1);
    // The comparison tells whether the pointer was set, not whether its object still exists.
    EXPECT_TRUE(weak != NULL);
}

TEST(ObjectSmartPointerTest, Assignment)
{
    int destroyed = 0;
    ObjectSmartPointer<CountedObject> first(new CountedObject(&destroyed));
    ObjectSmartPointer<CountedObject> same(first);

    first = same;
    EXPECT_EQ(HardCount(first), 2);
    const auto& itself = first;
    // True self-assignment: releasing the link without taking it again would lose a count.
    first = itself;
    EXPECT_EQ(HardCount(first), 2);

    // Another object: the old link goes, the new one is taken.
    ObjectSmartPointer<CountedObject> other(new CountedObject(&destroyed));
    same = other;
    EXPECT_EQ(HardCount(first), 1);
    EXPECT_EQ(HardCount(other), 2);

    // An empty source empties the target.
    first = ObjectSmartPointer<CountedObject>();
    EXPECT_TRUE(first == NULL);
    // After same moved on, first held the last link to the first object, so emptying it deletes
    // that object.
    EXPECT_EQ(destroyed, 1);
    first = NULL;
    EXPECT_TRUE(first == NULL);

    // From a weak pointer, and from a pointer to a derived class.
    ObjectWeakPointer<CountedObject> weak(other);
    first = weak;
    // The holders are other, same and now first; a weak source gives the target a hard link of its
    // own.
    EXPECT_EQ(HardCount(other), 3);
    ObjectSmartPointer<DerivedCountedObject> derived(new DerivedCountedObject(&destroyed));
    first = derived;
    // Taking the derived object makes first let go of the old one, which same and other still
    // hold.
    EXPECT_EQ(HardCount(other), 2);
    EXPECT_EQ(derived.GetLinkInfo()->_hardLinkCount, 2);
    EXPECT_EQ(first.GetLinkInfo(), derived.GetLinkInfo());
}

TEST(ObjectSmartPointerTest, AssigningLinkHeldByTheReleasedObject)
{
    int destroyed = 0;
    ObjectSmartPointer<Node> cursor(new Node(&destroyed));
    // Assigning a raw pointer adopts the object, just as construction from one does.
    cursor->_next = new Node(&destroyed);
    cursor->_next->_index = 1;
    cursor->_next->_next = new Node(&destroyed);
    cursor->_next->_next->_index = 2;

    // The only link to the current node goes while its member is the source.
    cursor = cursor->_next;
    // The source pointer sat inside the node deleted here. The next node survives with one link
    // because its new link is taken before the old node is released.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(cursor->_index, 1);
    EXPECT_EQ(cursor.GetLinkInfo()->_hardLinkCount, 1);
    cursor = cursor->_next;
    EXPECT_EQ(cursor->_index, 2);
    EXPECT_EQ(cursor.GetLinkInfo()->_hardLinkCount, 1);
    // The last node has no successor, so this empties the cursor and deletes that node.
    cursor = cursor->_next;
    EXPECT_TRUE(cursor == NULL);
    EXPECT_EQ(destroyed, 3);
}

// Reset lets go as assigning an empty pointer does, also when the pointer lives
// inside the object whose last link it holds, and leaves weak links as before.
TEST(ObjectSmartPointerTest, ResetLetsGoOfTheObject)
{
    int destroyed = 0;
    auto* head = new Node(&destroyed);
    ObjectSmartPointer<Node> owner(head);
    head->_next = new Node(&destroyed);
    ObjectWeakPointer<Node> tail(head->_next);
    const LinkInfo* tailInfo = tail.GetLinkInfo();
    EXPECT_EQ(tail.GetUnchecked(), head->_next.GetUnchecked());

    // A second hard link, made from the weak one, so that resetting the member below does not
    // delete the tail.
    ObjectSmartPointer<Node> kept(tail);
    head->_next.Reset();
    EXPECT_TRUE(head->_next == NULL);
    EXPECT_EQ(head->_next.GetUnchecked(), nullptr);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(tailInfo->_hardLinkCount, 1);

    // The head's only link is its own member: the reset deletes the object
    // that holds the pointer being reset.
    head->_next = owner;
    // The head now holds the only hard link to itself, a cycle that keeps it alive without an
    // outside owner.
    owner.Reset();
    EXPECT_EQ(destroyed, 0);
    // The member must be empty before its link is released, or the destructor of the head would
    // release it a second time. The head must not be used after this line.
    head->_next.Reset();
    EXPECT_EQ(destroyed, 1);

    kept.Reset();
    EXPECT_EQ(destroyed, 2);
    // The weak pointer keeps the record readable until it is reset as well.
    EXPECT_EQ(tailInfo->_hardLinkCount, -1);
    tail.Reset();
    EXPECT_TRUE(tail == NULL);
}

TEST(ObjectSmartPointerTest, DynamicCastAddsOneHardLink)
{
    ObjectSmartPointer<CountedObject> base(new DerivedCountedObject());
    ObjectSmartPointer<DerivedCountedObject> derived = base.DynamicCast<DerivedCountedObject>();
    ASSERT_TRUE(derived != NULL);
    EXPECT_EQ(derived->_extra, 7);
    EXPECT_EQ(derived.GetLinkInfo(), base.GetLinkInfo());
    // The cast pointer shares the record of the original and adds its own link.
    EXPECT_EQ(HardCount(base), 2);
    EXPECT_TRUE(base.IsKindOf<DerivedCountedObject>());
    EXPECT_FALSE(base.IsKindOf<UnrelatedObject>());

    // A cast to a class the object does not have is refused, and no link is left behind.
    EXPECT_EQ(Refusal([&] { base.DynamicCast<UnrelatedObject>(); }), "Assertion failed in ObjectSmartPointer.h");
    EXPECT_EQ(HardCount(base), 2);
}

TEST(ObjectSmartPointerTest, ComparisonWithAnythingButNullIsReported)
{
    auto* raw = new CountedObject();
    ObjectSmartPointer<CountedObject> pointer(raw);
    // Only comparison with null is supported. Even the very object that the pointer holds is
    // refused.
    EXPECT_EQ(Refusal([&] { (void)(pointer == raw); }), "Assertion failed in ObjectPointerBase.h");
    EXPECT_EQ(Refusal([&] { (void)(pointer != raw); }), "Assertion failed in ObjectPointerBase.h");
    EXPECT_EQ(FailureOf([&] { (void)(pointer == nullptr); }), "");
}

TEST(ObjectSmartPointerTest, OrderedByAddress)
{
    ObjectSmartPointer<CountedObject> a(new CountedObject());
    ObjectSmartPointer<CountedObject> b(new CountedObject());
    ObjectSmartPointer<CountedObject> none;
    // Which of the two has the lower address is up to the allocator, so the test asks only that
    // exactly one order holds.
    EXPECT_NE(a < b, b < a);
    EXPECT_TRUE(none < a);
    EXPECT_FALSE(a < a);

    std::set<ObjectSmartPointer<CountedObject>> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    // The second a is a duplicate by address. One link is held by a itself and one by the set's
    // copy; the temporary copies in the initializer list are gone by now.
    EXPECT_EQ(HardCount(a), 2);
}

TEST(ObjectSmartPointerDeathTest, DereferencingEmptyPointerEndsProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TemporaryLog log;
    ObjectSmartPointer<CountedObject> none;
    // The arrow operator checks for an empty pointer before handing it out, so the write never
    // happens.
    EXPECT_EXIT(none->_value = 1, ::testing::ExitedWithCode(1),
                "Assertion failed: .*\n\n.*ObjectPointerBase\\.h, line [0-9]+");
}

} // namespace CZ_TEST_FILE
