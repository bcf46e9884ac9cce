/*
 * Exercises how sibling nodes are linked, moved, replaced and released under a parent element. The
 * helpers build a parent p with named child elements and flatten those children to a string, so a
 * test can state the expected order as plain text. Misuse, such as adding a node that already has
 * a place in a list, is checked by comparing the text that Refusal gives for the call.
 */
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

ObjectSmartPointer<XmlElement> Element(const std::string& name)
{
    return ObjectSmartPointer<XmlElement>(new XmlElement(name));
}

// A blank follows each name, the last one too, so children a and c give "a c " and a parent
// without child elements gives "".
std::string ChildNames(ObjectWeakPointer<XmlElement> parent)
{
    std::string names;
    for (ObjectWeakPointer<XmlElement> e = parent->GetFirstChildElement(); e != NULL; e = e->GetNextElement())
        names += e->GetName() + " ";
    return names;
}

ObjectSmartPointer<XmlElement> ParentOf(std::initializer_list<const char*> names)
{
    ObjectSmartPointer<XmlElement> parent = Element("p");
    for (const char* name : names)
        parent->AddChildNode(Element(name));
    return parent;
}

} // namespace

TEST(XmlNodeTest, UnlinkedNodeMovesToAnotherElement)
{
    ObjectSmartPointer<XmlElement> from = ParentOf({"a", "b", "c"});
    // The strong pointer keeps b alive once it is out of the list. While b is still linked under
    // from, no other element may take it.
    ObjectSmartPointer<XmlNode> b = ObjectWeakPointer<XmlNode>(from->GetFirstChildElement("b"));
    EXPECT_EQ(Refusal([&] { Element("q")->AddChildNode(b); }), "Assertion failed in XmlNode.cpp");

    ObjectSmartPointer<XmlNode> taken = b->Unlink();
    EXPECT_EQ(ChildNames(from), "a c ");
    EXPECT_FALSE(taken->IsInList());
    ObjectSmartPointer<XmlElement> to = ParentOf({"x"});
    to->AddChildNode(taken);
    EXPECT_EQ(ChildNames(to), "x b ");
    EXPECT_EQ(Refusal([&] { Element("lone")->Unlink(); }), "Assertion failed in XmlNode.cpp");
}

TEST(XmlNodeTest, InsertBeforeAndReplaceKeepTheOrder)
{
    ObjectSmartPointer<XmlElement> parent = ParentOf({"a", "c"});
    ObjectWeakPointer<XmlElement> c = parent->GetFirstChildElement("c");
    c->InsertBefore(Element("b"));
    EXPECT_EQ(ChildNames(parent), "a b c ");

    // oldB holds on to the node that is pushed out, while ReplaceWith returns the node that took
    // its place between a and c.
    ObjectSmartPointer<XmlNode> oldB = ObjectWeakPointer<XmlNode>(parent->GetFirstChildElement("b"));
    ObjectWeakPointer<XmlNode> newB = oldB->ReplaceWith(Element("B"));
    EXPECT_EQ(ChildNames(parent), "a B c ");
    EXPECT_TRUE(newB.IsKindOf<XmlElement>());
    EXPECT_EQ(newB.DynamicCast<XmlElement>()->GetName(), "B");
    EXPECT_EQ(Refusal([&] { Element("lone")->ReplaceWith(Element("x")); }), "Assertion failed in XmlNode.cpp");
}

TEST(XmlNodeTest, NextNodeWalksEveryKindAndEndsAtNull)
{
    ObjectSmartPointer<XmlElement> parent = Element("p");
    parent->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlText("t")));
    parent->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlComment("c")));
    parent->AddChildNode(Element("e"));
    ObjectWeakPointer<XmlNode> n = parent->GetFirstChildNode();
    EXPECT_TRUE(n.IsKindOf<XmlText>());
    n = n->GetNextNode();
    EXPECT_TRUE(n.IsKindOf<XmlComment>());
    n = n->GetNextNode();
    EXPECT_TRUE(n.IsKindOf<XmlElement>());
    EXPECT_TRUE(n->GetNextNode() == NULL);
}

// A long list used to be released one member inside the other, one stack frame
// per member, which overflowed the stack on big files.
TEST(XmlNodeTest, LongSiblingListsAreReleasedWithoutDeepRecursion)
{
    const int COUNT = 200000;
    ObjectSmartPointer<XmlElement> parent = Element("big");
    for (int i = 0; i < COUNT; ++i)
        parent->AddChildNode(Element("item"));
    int elements = 0;
    for (ObjectWeakPointer<XmlElement> e = parent->GetFirstChildElement(); e != NULL; e = e->GetNextElement())
        ++elements;
    EXPECT_EQ(elements, COUNT);
    // Dropping this last strong reference releases the parent and its 200000 children here, inside
    // the test body.
    parent = ObjectSmartPointer<XmlElement>();
}

TEST(XmlNodeTest, ChildHeldPastItsParentBecomesFree)
{
    // Declared outside the block so that b outlives its parent. After the block b must have lost
    // its link to c as well, or GetNextNode would lead to a released node.
    ObjectSmartPointer<XmlNode> kept;
    {
        ObjectSmartPointer<XmlElement> parent = ParentOf({"a", "b", "c"});
        kept = ObjectWeakPointer<XmlNode>(parent->GetFirstChildElement("b"));
    }
    EXPECT_FALSE(kept->IsInList());
    EXPECT_TRUE(kept->GetNextNode() == NULL);
    ObjectSmartPointer<XmlElement> other = ParentOf({"x"});
    other->AddChildNode(kept);
    EXPECT_EQ(ChildNames(other), "x b ");
}

} // namespace CZ_TEST_FILE
