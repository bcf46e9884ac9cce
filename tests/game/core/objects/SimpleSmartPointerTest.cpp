/*
 * Tests a shared-ownership pointer for plain types: the target carries no count, so the pointers
 * themselves must know whether another owner is left. Objects add to a counter when they are
 * destroyed, and the tests compare it after each step to see that the last owner, and no earlier
 * one, deletes the target. The int behind that counter has to outlive the objects.
 */
#include "game/core/objects/SimpleSmartPointer.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <vector>

namespace CZ_TEST_FILE {

namespace {

struct Shared {
    explicit Shared(int* destroyed) : _destroyed(destroyed) {}
    ~Shared() { ++*_destroyed; }
    int* _destroyed;
    int _value = 0;
};

struct Holder {
    explicit Holder(int* destroyed) : _destroyed(destroyed) {}
    // _next is destroyed after this body, so deleting a Holder also drops its link to the next
    // one.
    ~Holder() noexcept(false) { ++*_destroyed; }
    SimpleSmartPointer<Holder> _next;
    int* _destroyed;
    int _index = 0;
};

} // namespace

TEST(SimpleSmartPointerTest, LastOwnerDeletesOnce)
{
    int destroyed = 0;
    // The pointers live on the heap so that they can die in a chosen order: the middle one, the
    // first, then the last.
    auto* first = new SimpleSmartPointer<Shared>(new Shared(&destroyed));
    auto* second = new SimpleSmartPointer<Shared>(*first);
    auto* third = new SimpleSmartPointer<Shared>(*second);
    (*third)->_value = 9;
    EXPECT_EQ((*first)->_value, 9);

    delete second;
    delete first;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ((*third)->_value, 9);
    delete third;
    EXPECT_EQ(destroyed, 1);
}

TEST(SimpleSmartPointerTest, RingSurvivesAnyReleaseOrder)
{
    int destroyed = 0;
    std::vector<SimpleSmartPointer<Shared>> owners;
    owners.reserve(1);
    owners.emplace_back(new Shared(&destroyed));
    // Growing copies every owner into the new storage and drops the old ones.
    for (int i = 0; i < 9; ++i)
        owners.push_back(owners[i / 2]);
    // Ten owners shrink to six. After two erasures eight are left, so index 7 removes the last
    // one; the others shift their successors down by assignment.
    for (int order : {4, 0, 7, 2}) {
        owners.erase(owners.begin() + order);
        EXPECT_EQ(destroyed, 0);
    }
    owners.clear();
    EXPECT_EQ(destroyed, 1);
}

TEST(SimpleSmartPointerTest, Assignment)
{
    int destroyed = 0;
    SimpleSmartPointer<Shared> a(new Shared(&destroyed));
    SimpleSmartPointer<Shared> b(a);
    SimpleSmartPointer<Shared> other(new Shared(&destroyed));

    a = b; // same object
    const auto& itself = a;
    // Neither assigning b, which shares the object, nor assigning a to itself may release the
    // object.
    a = itself;
    EXPECT_EQ(destroyed, 0);

    // The first object survives this because a still owns it.
    b = other;
    EXPECT_EQ(destroyed, 0);
    a = other; // a was the last owner of the first object
    EXPECT_EQ(destroyed, 1);

    SimpleSmartPointer<Shared> empty;
    a = empty;
    b = empty;
    EXPECT_EQ(destroyed, 1);
    other = SimpleSmartPointer<Shared>();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Refusal([&] { other->_value = 1; }), "Assertion failed in SimpleSmartPointer.h");

    // Copying an empty pointer is allowed and gives another empty one, which is refused on access.
    SimpleSmartPointer<Shared> copyOfEmpty(empty);
    EXPECT_EQ(Refusal([&] { copyOfEmpty->_value = 1; }), "Assertion failed in SimpleSmartPointer.h");
}

TEST(SimpleSmartPointerTest, AssigningOwnerHeldByTheReleasedObject)
{
    int destroyed = 0;
    SimpleSmartPointer<Holder> cursor(new Holder(&destroyed));
    cursor->_next = SimpleSmartPointer<Holder>(new Holder(&destroyed));
    cursor->_next->_index = 1;

    // The source of the assignment lies inside the object that cursor is about to release. The new
    // link has to be secured before the old one is dropped, or it would be read from a destroyed
    // Holder. One destruction, not two, shows that the second Holder was kept.
    cursor = cursor->_next;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(cursor->_index, 1);
    cursor = SimpleSmartPointer<Holder>();
    EXPECT_EQ(destroyed, 2);
}

TEST(SimpleSmartPointerTest, NullObjectIsReported)
{
    // Emptiness comes from the default constructor; a null object passed in is an error.
    EXPECT_EQ(Refusal([] { SimpleSmartPointer<Shared> pointer(static_cast<Shared*>(NULL)); }),
              "Assertion failed in SimpleSmartPointer.h");
}

} // namespace CZ_TEST_FILE
