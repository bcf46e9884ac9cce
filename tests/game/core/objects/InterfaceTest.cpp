/*
 * Checks that a class inheriting from two interfaces still has a single Object part, and so a
 * single link record. Pointers of either interface type, and a weak pointer to Object, then count
 * links on the same record.
 */
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

class Drawable : public Interface {
public:
    virtual int Draw() { return 1; }
};

class Clickable : public Interface {
public:
    virtual int Click() { return 2; }
};

// Reaches Interface along two paths.
class Button : public Drawable, public Clickable {
public:
    int _state = 3;
};

} // namespace

TEST(InterfaceTest, SeveralPathsShareOneObjectPartAndRecord)
{
    auto* button = new Button();
    Drawable* drawable = button;
    Clickable* clickable = button;
    // Two separate Object parts would have different addresses, and each would count links by
    // itself.
    EXPECT_EQ(static_cast<Object*>(drawable), static_cast<Object*>(clickable));

    ObjectSmartPointer<Drawable> asDrawable(drawable);
    ObjectSmartPointer<Clickable> asClickable = asDrawable.DynamicCast<Clickable>();
    EXPECT_EQ(asDrawable.GetLinkInfo(), asClickable.GetLinkInfo());
    // One link is from adopting the raw pointer, the other from the cast.
    EXPECT_EQ(asDrawable.GetLinkInfo()->_hardLinkCount, 2);
    EXPECT_EQ(asClickable->Click(), 2);
    EXPECT_EQ(asDrawable->Draw(), 1);

    ObjectWeakPointer<Object> asObject(asClickable);
    EXPECT_EQ(asObject.GetLinkInfo()->_weakLinkCount, 1);
    EXPECT_TRUE(asObject.IsKindOf<Button>());
}

} // namespace CZ_TEST_FILE
