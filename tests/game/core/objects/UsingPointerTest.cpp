/*
 * Checks a pointer that registers a use with its target while it holds a weak link to it.
 * Construction calls the target's add method, and destruction or reassignment calls the remove
 * method, so a target can tell how many users it has without being owned by them. The pictures
 * write these calls to a shared log, which the fixture clears before each test, so that their
 * order can be compared as well as the totals. The last test covers targets that were deleted
 * while in use.
 */
#include "game/core/objects/Interface.h"
#include "game/core/objects/UsingPointer.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

std::vector<std::string> calls;

// Counts its users the way textures do.
class Picture : public Interface {
public:
    explicit Picture(std::string name) : _name(std::move(name)) {}
    virtual void AddReference()
    {
        ++_references;
        calls.push_back("add " + _name);
    }
    // Not virtual by need of the tests alone: the log entry is what proves that a use was ended,
    // and in which order.
    virtual void RemoveReference()
    {
        --_references;
        calls.push_back("remove " + _name);
    }
    int Width() const { return 64; }

    std::string _name;
    int _references = 0;
};

class WidePicture : public Picture {
public:
    using Picture::Picture;
};

// Counts its users the way animations do.
class Clip : public Interface {
public:
    void AddUser() { ++_users; }
    void RemoveUser() { --_users; }
    // Clip has other method names than Picture and no log; the pointer has to pick the right pair
    // from the target type.
    int _users = 0;
};

class UsingPointerTest : public ::testing::Test {
protected:
    ~UsingPointerTest() noexcept override {}
    void SetUp() override { calls.clear(); }

    // These hard links keep both pictures alive for the whole test, since a use does not own its
    // target.
    ObjectSmartPointer<Picture> _sea{new Picture("sea")};
    ObjectSmartPointer<Picture> _sand{new Picture("sand")};
};

} // namespace

TEST_F(UsingPointerTest, CountsUseWhileHeld)
{
    {
        UsingPointer<Picture> first(_sea);
        EXPECT_EQ(_sea->_references, 1);
        EXPECT_EQ(_sea.GetLinkInfo()->_weakLinkCount, 1);
        UsingPointer<Picture> second(first);
        // The temporary weak pointer is gone at the end of this line, so three links remain, not
        // four.
        UsingPointer<Picture> third{ObjectWeakPointer<Picture>(_sea)};
        EXPECT_EQ(_sea->_references, 3);
        EXPECT_EQ(first->Width(), 64);
        // Every access borrows a weak link for the duration of the call only.
        EXPECT_EQ(_sea.GetLinkInfo()->_weakLinkCount, 3);
    }
    EXPECT_EQ(_sea->_references, 0);
    EXPECT_EQ(_sea.GetLinkInfo()->_weakLinkCount, 0);
    EXPECT_EQ(_sea.GetLinkInfo()->_hardLinkCount, 1);
}

TEST_F(UsingPointerTest, AssignmentEndsOldUseBeforeNewOne)
{
    UsingPointer<Picture> pointer(_sea);
    pointer = _sea;
    // Assigning the current target again must not end and restart the use, or the log would hold a
    // remove and a second add.
    EXPECT_EQ(calls, (std::vector<std::string>{"add sea"}));

    pointer = _sand;
    // The old target is told first. Swapping the two calls would leave the totals right but change
    // this log.
    EXPECT_EQ(calls, (std::vector<std::string>{"add sea", "remove sea", "add sand"}));
    EXPECT_EQ(_sea->_references, 0);
    EXPECT_EQ(_sand->_references, 1);

    UsingPointer<Picture> other(_sea);
    pointer = other;
    EXPECT_EQ(_sand->_references, 0);
    // The two uses are pointer and other. Assigning pointer to itself below must leave them at
    // two.
    EXPECT_EQ(_sea->_references, 2);
    const auto& itself = pointer;
    pointer = itself;
    EXPECT_EQ(_sea->_references, 2);

    pointer = NULL;
    EXPECT_TRUE(pointer == NULL);
    EXPECT_EQ(_sea->_references, 1);
    calls.clear();
    pointer = _sand;
    // Coming from NULL there is no old use to end, so the log holds just the new one.
    EXPECT_EQ(calls, (std::vector<std::string>{"add sand"}));
}

TEST_F(UsingPointerTest, DestructionEndsUse)
{
    {
        UsingPointer<Picture> pointer(_sand);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"add sand", "remove sand"}));
    UsingPointer<Picture> empty;
    EXPECT_TRUE(empty == NULL);
}

TEST_F(UsingPointerTest, DerivedTargetsAndAnimationStyleCounting)
{
    ObjectSmartPointer<WidePicture> wide(new WidePicture("wide"));
    UsingPointer<WidePicture> exact(wide);
    UsingPointer<Picture> general(exact);
    general = wide;
    // exact and general each count once. Assigning wide to general meets the same target through a
    // derived type and adds nothing.
    EXPECT_EQ(wide->_references, 2);

    ObjectSmartPointer<Clip> clip(new Clip());
    {
        UsingPointer<Clip> user(clip);
        UsingPointer<Clip> another(user);
        EXPECT_EQ(clip->_users, 2);
    }
    EXPECT_EQ(clip->_users, 0);
}

TEST_F(UsingPointerTest, FailedChecks)
{
    UsingPointer<Picture> empty;
    EXPECT_EQ(Refusal([&] { empty->Width(); }), "Assertion failed in UsingPointer.h");
    UsingPointer<Picture> held(_sea);
    // Comparison is meant for NULL alone; another raw pointer is refused, even the address of the
    // held target.
    EXPECT_EQ(Refusal([&] { (void)(held == _sea.operator->()); }), "Assertion failed in UsingPointer.h");
    EXPECT_EQ(Refusal([&] { (void)(held != _sea.operator->()); }), "Assertion failed in UsingPointer.h");

    // A dead target cannot start a use.
    ObjectWeakPointer<Picture> dead;
    {
        ObjectSmartPointer<Picture> owner(new Picture("gone"));
        dead = owner;
    }
    EXPECT_EQ(Refusal([&] { UsingPointer<Picture> user(dead); }), "Assertion failed in ObjectPointerBase.h");
    // The refused construction gave back its weak link, so only dead is still counted.
    EXPECT_EQ(dead.GetLinkInfo()->_weakLinkCount, 1);
}

TEST_F(UsingPointerTest, OrderedByTarget)
{
    std::set<UsingPointer<Picture>> users{UsingPointer<Picture>(_sea), UsingPointer<Picture>(_sand),
                                          UsingPointer<Picture>(_sea)};
    // Two of the three entries point to sea and count as one key. The temporaries in the braces
    // end their uses with the statement, so each picture keeps the single use held by the set.
    EXPECT_EQ(users.size(), 2u);
    EXPECT_EQ(_sea->_references, 1);
    EXPECT_EQ(_sand->_references, 1);
}

TEST_F(UsingPointerTest, GoneTargetIsLeftAloneWhenTheReportIsIgnored)
{
    ObjectSmartPointer<Picture> owner(new Picture("gone"));
    const LinkInfo* info = owner.GetLinkInfo();
    // On the heap, so that the destructor can be run on purpose inside RunWhileUnwinding, where a
    // failed check does not stop the code.
    auto* user = new UsingPointer<Picture>(owner);
    auto* other = new UsingPointer<Picture>(owner);
    owner = ObjectSmartPointer<Picture>(); // deleted while still in use
    calls.clear();

    // Neither ending the use nor starting a new one may call into the freed object.
    RunWhileUnwinding([&] { *other = _sand; });
    EXPECT_EQ(calls, (std::vector<std::string>{"add sand"}));
    RunWhileUnwinding([&] { UsingPointer<Picture> again(*user); });
    // other has moved to sand and again is destroyed already, so the link of user is the last one.
    // It keeps info readable up to here.
    EXPECT_EQ(info->_weakLinkCount, 1);
    RunWhileUnwinding([&] { delete user; });
    EXPECT_EQ(calls, (std::vector<std::string>{"add sand"}));
    // The last weak link freed the record.
    EXPECT_EQ(Poolable::Heads()[sizeof(LinkInfo)], static_cast<const void*>(info));

    delete other;
    EXPECT_EQ(_sand->_references, 0);
}

} // namespace CZ_TEST_FILE
