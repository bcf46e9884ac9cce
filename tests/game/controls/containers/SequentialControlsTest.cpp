/*
 * Builds small control trees from XML text and checks where sequence children end up on screen.
 * Item and Sequence write the XML, Build turns it into a tree through the control factory, and a
 * Marker inside a sequence child enters itself by name in a shared map, where At looks it up to
 * ask for its screen position. The map holds plain pointers, so a tree must stay alive while its
 * places are read. The second test builds misplaced controls and then a good sequence, to show
 * that a failed build leaves nothing behind.
 */
#include "game/controls/containers/CommonControls.h"
#include "game/controls/containers/SequentialChildControl.h"
#include "game/gui/GuiFixture.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <map>

namespace CZ_TEST_FILE {

namespace {

// Writes down where it stands once the tree is built.
class Marker : public MouseTransparentControl {
public:
    Marker(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : MouseTransparentControl(parent, xe), _name(xe->GetStringAttribute("name"))
    {
        // The name alone is the key: of two living markers with one name the later takes the
        // entry, and whichever goes first erases it.
        Markers()[_name] = this;
    }
    ~Marker() noexcept(false) override { Markers().erase(_name); }
    void Draw() override {}
    void Update(float) override {}

    static std::map<std::string, Marker*>& Markers()
    {
        static std::map<std::string, Marker*> markers;
        return markers;
    }

private:
    std::string _name;
};

// A sequence child holding a marker of that name, with more inside.
std::string Item(const std::string& name, const std::string& inner = "", const std::string& position = "")
{
    return "<SequentialChildControl>" + position + "<children><Marker name='" + name + "'/>" + inner +
           "</children></SequentialChildControl>";
}

std::string Sequence(const std::string& children)
{
    // The first place is (100, 200) + (10, 0) = (110, 200); each further step adds (0, -40),
    // giving (110, 160) and then (110, 120).
    return "<SequentialParentControl><position x='100' y='200'/><sequence x1='10' y1='0' dx='0' dy='-40'/>"
           "<children>" +
           children + "</children></SequentialParentControl>";
}

class SequentialControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCommonControls();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        // SetUp runs again for the second test, when the table may still hold Marker from the
        // first.
        if (!table.Has("Marker"))
            table.Add("Marker", &MakeControl<Marker>);
    }

    static ObjectSmartPointer<Control> Build(const std::string& text)
    {
        return CreateControl(ObjectWeakPointer<Control>(), ParseElement(text));
    }

    static Point At(const std::string& name) { return Marker::Markers().at(name)->GetScreenPos(); }
};

} // namespace

TEST_F(SequentialControlsTest, ChildrenStandInARowInTheOrderTheyAreFinished)
{
    struct Case {
        std::string children;
        std::map<std::string, Point> places;
    };
    const Case cases[] = {
        {Item("a") + Item("b") + Item("c"), {{"a", Point(110, 200)}, {"b", Point(110, 160)}, {"c", Point(110, 120)}}},
        // An inner child is finished before the one that holds it.
        {Item("outer", Item("inner")) + Item("last"),
         {{"inner", Point(110, 200)}, {"outer", Point(110, 160)}, {"last", Point(110, 120)}}},
        // Children deeper in plain containers count as well.
        {"<FixedChildrenListControl><children>" + Item("deep") + "</children></FixedChildrenListControl>" + Item("b"),
         {{"deep", Point(110, 200)}, {"b", Point(110, 160)}}},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Control> tree = Build(Sequence(c.children));
        // The inner item has the first place, (10, 0), but within its holder. Taking off the
        // holder's screen position and adding the sequence's (100, 200) gives the (110, 200)
        // listed above.
        for (const auto& place : c.places) {
            Point at = At(place.first);
            // The inner item stands relative to its holder.
            if (place.first == "inner")
                at = at - At("outer") + Point(100, 200);
            EXPECT_EQ(at, place.second) << place.first;
        }
    }
}

TEST_F(SequentialControlsTest, MisplacedSequenceControlsFailAndLeaveNoEnrolmentOpen)
{
    struct Case {
        std::string text;
        const char* failure;
    };
    const Case cases[] = {
        {Item("alone"), "Assertion failed in SequentialControls.cpp"},
        {Sequence(Item("placed", "", "<position x='5' y='0'/>")), "Assertion failed in SequentialControls.cpp"},
        {Sequence(Item("a") + Sequence(Item("b"))), "Assertion failed in SequentialControls.cpp"},
        {"<SequentialParentControl><children>" + Item("a") + "</children></SequentialParentControl>",
         "Assertion failed in SequentialControls.cpp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal([&] { Build(c.text); }), c.failure) << c.text;
        // An enrolment left open by the failed build would disturb this one, so the new child must
        // get the first place, (110, 200), again.
        ObjectSmartPointer<Control> tree = Build(Sequence(Item("after")));
        EXPECT_EQ(At("after"), Point(110, 200)) << c.text;
    }
}

} // namespace CZ_TEST_FILE
