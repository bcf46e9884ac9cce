/*
 * Builds control trees from XML text through the control factory and checks what the finished tree
 * does: where controls stand, in which order calls reach children, how long templates live and
 * which text controls a consumer knows. Probe controls write each call into one shared log, and
 * the tests compare that log line by line. Control classes local to these tests are first added to
 * the scene's creator table, so that their element names can be used in the XML like built-in
 * ones.
 */
#include "game/core/time/TimePauser.h"
#include "game/gui/factory/DefinitionContainerControl.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/gui/text/InscribableConsumer.h"
#include "game/gui/text/InscribableControl.h"
#include "game/gui/tree/SingleChildControl.h"
#include "game/gui/templates/TemplateLib.h"
#include "support/Failures.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// Every call empties the shared log, so a second Build within a test also discards what the first
// tree wrote. The element stays in a local strong pointer until CreateControl has returned,
// because the controls take it as a weak pointer. The result has no parent and belongs to the
// caller.
ObjectSmartPointer<Control> Build(const std::string& text)
{
    RegisterProbe();
    ProbeLog().clear();
    ObjectSmartPointer<XmlElement> xml = ParseElement(text);
    return CreateControl(ObjectWeakPointer<Control>(), xml);
}

TEST(ControlTreeTest, PositionsAddUpAlongTheTree)
{
    ObjectSmartPointer<Control> root = Build(R"(<FixedChildrenListControl><position x="10" y="20"/><children>
        <FixedChildrenListControl><position x="5" y="-3"/><children>
            <ProbeControl/></children></FixedChildrenListControl>
        </children></FixedChildrenListControl>)");
    EXPECT_EQ(root->GetScreenPos(), Point(10, 20));
    // Without a position element and without a parent a control stands at the origin.
    ObjectSmartPointer<Control> bare = Build("<ProbeControl/>");
    EXPECT_EQ(bare->GetScreenPos(), Point(0, 0));
}

TEST(ControlTreeTest, ListDrawsBackToFrontAndPassesInputFrontToBack)
{
    ObjectSmartPointer<Control> root = Build(R"(<FixedChildrenListControl><children>
        <ProbeControl name="A"/><!-- comments are no children --><ProbeControl name="B"/><ProbeControl name="C"/>
        </children></FixedChildrenListControl>)");
    // Draw goes from the last child to the first, so A, first in the list, is painted last and
    // lies on top. Update goes the other way and reaches that topmost child first.
    root->Draw();
    root->Update(0.25f);
    EXPECT_EQ(ProbeLog(),
              (Lines{"C:draw", "B:draw", "A:draw", "A:update 0.250000", "B:update 0.250000", "C:update 0.250000"}));
    ProbeLog().clear();
    // An empty children element is valid: the list then has nothing to pass calls to and stays
    // silent.
    ObjectSmartPointer<Control> empty = Build("<FixedChildrenListControl><children/></FixedChildrenListControl>");
    empty->Draw();
    empty->Update(1);
    EXPECT_EQ(ProbeLog(), Lines{});
}

// Replaces its parent's child while a call passes through the parent.
class Replacer : public ProbeControl {
public:
    using ProbeControl::ProbeControl;
    // Runs while the holder is still inside its own Update. If the holder accepted the new child
    // here, it could let go of this very control while its method is still on the stack.
    void Update(float) override
    {
        GetParent().DynamicCast<SingleChildControl>()->SetChildFromXml(ParseElement("<ProbeControl/>"));
    }
};

TEST(ControlTreeTest, SingleChildRefusesReplacementWhileACallPasses)
{
    RegisterProbe();
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    // The table is reached by reference and keeps its entries after the test, so the name is added
    // only if it is not there yet, as when the tests run repeatedly in one process.
    if (!table.Has("Replacer"))
        table.Add("Replacer", &MakeControl<Replacer>);
    ObjectSmartPointer<XmlElement> xml = ParseElement("<x/>");
    // Made directly rather than by the factory, from an element with nothing in it, so that the
    // holder starts without a child.
    ObjectSmartPointer<SingleChildControl> holder(new SingleChildControl(ObjectWeakPointer<Control>(), xml));
    holder->Update(1); // no child: nothing
    holder->SetChildFromXml(ParseElement("<Replacer/>"));
    EXPECT_EQ(Refusal([&] { holder->Update(1); }), "Assertion failed in SingleChildControl.cpp");
    ProbeLog().clear();
    // The refusal must not leave the holder locked: once the failed Update is over, a replacement
    // is accepted again and the next Draw reaches the new child.
    holder->SetChildFromXml(ParseElement("<ProbeControl name=\"new\"/>"));
    holder->Draw();
    EXPECT_EQ(ProbeLog(), Lines{"new:draw"});
}

TEST(ControlTreeTest, UnknownElementsBecomeDefinitionHoldersAtTheOrigin)
{
    // A template standing in a list lives exactly as long as the list.
    ObjectSmartPointer<Control> root = Build(R"(<FixedChildrenListControl><position x="7" y="7"/><children>
        <Template templateName="DarkeningTemplate"><ProbeControl name="[name]"/></Template>
        </children></FixedChildrenListControl>)");
    EXPECT_TRUE(TemplateLib::IsTemplateRegistered("DarkeningTemplate"));
    // This was the only strong pointer the test held to the list, so the list goes, and with it
    // the holder of the template.
    root = ObjectSmartPointer<Control>();
    EXPECT_FALSE(TemplateLib::IsTemplateRegistered("DarkeningTemplate"));

    ObjectSmartPointer<Control> direct = Build(R"(<DefinitionContainerControl><position x="3" y="4"/><children>
        <Template templateName="Direct"><a/></Template></children></DefinitionContainerControl>)");
    EXPECT_TRUE(direct.IsKindOf<DefinitionContainerControl>());
    EXPECT_EQ(direct->GetScreenPos(), Point(3, 4));
    // The same wrapping happens at the root: a lone Template comes back as a
    // DefinitionContainerControl, and having no position of its own it stands at (0, 0).
    ObjectSmartPointer<Control> wrapped = Build(R"(<Template templateName="Wrapped"><a/></Template>)");
    EXPECT_TRUE(wrapped.IsKindOf<DefinitionContainerControl>());
    EXPECT_EQ(wrapped->GetScreenPos(), Point(0, 0));
}

TEST(ControlTreeTest, NamesNoFactoryKnowsAreReportedWithTheirName)
{
    // The name differs from the real one only in the small c of "control", so element names are
    // matched with their case.
    EXPECT_TRUE(Refuses([] { Build("<FixedChildrenListcontrol/>"); }, "DefinitionFactory.cpp",
                        {"\"FixedChildrenListcontrol\""}));
}

TEST(ControlTreeTest, BuildingHoldsGameTime)
{
    // A definition sees the timer paused while the factory runs.
    EXPECT_FALSE(TimePauser::IsPaused());
    class PauseProbe : public ProbeControl {
    public:
        PauseProbe(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : ProbeControl(parent, xe)
        {
            // The constructor runs inside CreateControl, which makes it the place to see whether
            // the factory holds the timer.
            wasPaused() = TimePauser::IsPaused();
        }
        // A class local to a function cannot have static data members, so the flag lives in a
        // static function. It also outlasts the control, which is gone before the flag is read.
        static bool& wasPaused()
        {
            static bool paused = false;
            return paused;
        }
    };
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    if (!table.Has("PauseProbe"))
        table.Add("PauseProbe", &MakeControl<PauseProbe>);
    Build("<PauseProbe/>");
    EXPECT_TRUE(PauseProbe::wasPaused());
    EXPECT_FALSE(TimePauser::IsPaused());
}

// A text control reporting its screen position.
class Inscribed : public InscribableControl {
public:
    using InscribableControl::InscribableControl;
    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override {}
    void Update(float) override {}
    void Inscribe(std::vector<FPoint>& points) override
    {
        // The screen position includes the places of the parents: (1, 2) inside a consumer at
        // (100, 0) gives (101, 2).
        Point p = GetScreenPos();
        points.push_back(FPoint(p.x, p.y));
    }
};

TEST(ControlTreeTest, ConsumersLearnTheTextControlsBuiltInside)
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    // Both names are added together, so the check for the first one stands for both.
    if (!table.Has("Inscribed")) {
        table.Add("Inscribed", &MakeControl<Inscribed>);
        table.Add("InscribableConsumer", &MakeControl<InscribableConsumer>);
    }
    ObjectSmartPointer<Control> root = Build(R"(<InscribableConsumer><position x="100" y="0"/><children>
        <Inscribed><position x="1" y="2"/></Inscribed>
        <FixedChildrenListControl><children><Inscribed><position x="3" y="4"/></Inscribed></children></FixedChildrenListControl>
        </children></InscribableConsumer>)");
    // Starts with five points to show that the call replaces the contents of the vector instead of
    // adding to them.
    std::vector<FPoint> points(5);
    root.DynamicCast<InscribableConsumer>()->GetInscribedPoints(points);
    // The second text control sits inside a list without a position, so it gives (100 + 3, 0 + 4).
    // The consumer knows it although it is not a direct child.
    EXPECT_EQ(points, (std::vector<FPoint>{FPoint(101, 2), FPoint(103, 4)}));

    // A consumer without any text control refuses to give points rather than returning an empty
    // vector.
    ObjectSmartPointer<Control> empty = Build("<InscribableConsumer/>");
    EXPECT_EQ(Refusal([&] { empty.DynamicCast<InscribableConsumer>()->GetInscribedPoints(points); }),
              "Assertion failed in InscribableConsumer.cpp");
    // Outside a consumer a text control registers nowhere.
    Build("<Inscribed/>");
    ObjectSmartPointer<Control> again = Build("<InscribableConsumer/>");
    EXPECT_EQ(Refusal([&] { again.DynamicCast<InscribableConsumer>()->GetInscribedPoints(points); }),
              "Assertion failed in InscribableConsumer.cpp");
}

} // namespace

} // namespace CZ_TEST_FILE
