/*
 * Checks a set of named, typed values that reads and writes itself as Variable elements and holds
 * listeners by name. The fixture supplies an empty set and two counting listeners, which it owns
 * while the set refers to them through weak pointers. A registration serves for one telling:
 * setting, undefining, releasing or removing tells the listener and ends it, and the told counters
 * make that visible. Refusals are told apart by the source named in the failure, so a wrong type
 * and a missing name cannot be mistaken for each other.
 */
#include "game/storage/store/PermanentVariableSet.h"

#include "../StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace CZ_TEST_FILE {

namespace {

class PermanentVariableSetTest : public StoreTest {
protected:
    // Pointer members may report from their destructors; a test fixture may not.
    ~PermanentVariableSetTest() noexcept override {}

    PermanentVariableSet set;
    ObjectSmartPointer<CountingListener> first{new CountingListener};
    ObjectSmartPointer<CountingListener> second{new CountingListener};

    // Members are destroyed in reverse order, so both listeners would go before the set that may
    // still refer to them. Ending the registrations here lets the set drop its weak pointers while
    // the listeners are alive.
    void TearDown() override
    {
        set.ReleaseListeners();
        StoreTest::TearDown();
    }

    static ObjectWeakPointer<PermanentValueListener> Weak(const ObjectSmartPointer<CountingListener>& listener)
    {
        return ObjectWeakPointer<PermanentValueListener>(listener);
    }

    // Writes the set under a fresh parent and returns the names in document order, so a caller can
    // check both which variables were written and their order. An empty result means nothing was
    // written.
    std::vector<std::string> WrittenNames()
    {
        ObjectSmartPointer<XmlElement> parent(new XmlElement("Globals"));
        set.WriteToXml(parent);
        std::vector<std::string> names;
        for (ObjectWeakPointer<XmlElement> e = parent->GetFirstChildElement(); e != NULL; e = e->GetNextElement()) {
            EXPECT_EQ(e->GetName(), "Variable");
            names.push_back(e->GetStringAttribute("name"));
        }
        return names;
    }
};

} // namespace

TEST_F(PermanentVariableSetTest, SetReplacesValueAndType)
{
    set.SetString("Current Tank", "two");
    // The name keeps a single value: the int takes the place of the string, so a later read as
    // string meets the wrong type rather than an old "two".
    set.SetInt("Current Tank", 2);
    EXPECT_EQ(set.GetInt("Current Tank"), 2);
    EXPECT_REFUSED_IN(set.GetString("Current Tank"), "PermanentValue.cpp");
}

TEST_F(PermanentVariableSetTest, MissingNamesAreReportedByKind)
{
    // The name is not defined under any type, so the kind in the message comes from the getter
    // that was called.
    EXPECT_FAILS_WITH(set.GetInt("Money"), "Error: Int variable Money does not exist");
    EXPECT_FAILS_WITH(set.GetBool("Money"), "Error: Bool variable Money does not exist");
    EXPECT_FAILS_WITH(set.GetFloat("Money"), "Error: Float variable Money does not exist");
    EXPECT_FAILS_WITH(set.GetString("Money"), "Error: String variable Money does not exist");
    EXPECT_FAILS_WITH(set.GetXml("Money"), "Error: XML variable Money does not exist");
}

TEST_F(PermanentVariableSetTest, GetOrDefDefinesMissingNamesOnly)
{
    EXPECT_EQ(set.GetIntOrDef("a", 3), 3);
    EXPECT_EQ(set.GetInt("a"), 3);
    set.SetInt("b", 7);
    // The name exists, so the default 3 is neither returned nor stored, as the plain read after it
    // confirms.
    EXPECT_EQ(set.GetIntOrDef("b", 3), 7);
    EXPECT_EQ(set.GetInt("b"), 7);

    EXPECT_EQ(set.GetBoolOrDef("c", true), true);
    // The second call passes a different default on purpose: getting the first one back shows that
    // it was stored and not merely returned.
    EXPECT_EQ(set.GetBoolOrDef("c", false), true);
    EXPECT_EQ(set.GetFloatOrDef("d", 0.5f), 0.5f);
    EXPECT_EQ(set.GetFloatOrDef("d", 1.5f), 0.5f);
    EXPECT_EQ(set.GetStringOrDef("e", "x"), "x");
    EXPECT_EQ(set.GetStringOrDef("e", "y"), "x");
    EXPECT_TRUE(set.IsDefined("e"));

    set.SetBool("flag", true);
    // A default helps with a missing name, not with a wrong type: "flag" holds a bool, so the int
    // read is refused instead of replacing it.
    EXPECT_REFUSED_IN(set.GetIntOrDef("flag", 3), "PermanentValue.cpp");
}

TEST_F(PermanentVariableSetTest, DefiningByDefaultTellsNobodyButSettingTellsEveryone)
{
    set.SetInt("Money", 5);
    set.AddListener("Money", Weak(first));
    set.AddListener("Money", Weak(second));
    // The name is already defined, so this is a plain read: it gives 5, not 1, and uses up neither
    // registration.
    EXPECT_EQ(set.GetIntOrDef("Money", 1), 5);
    EXPECT_EQ(first->told, 0);

    set.SetInt("Money", 5); // the same value tells all the same
    EXPECT_EQ(first->told, 1);
    EXPECT_EQ(second->told, 1);

    // Told listeners are no longer registered: the next set tells nobody.
    set.SetInt("Money", 6);
    EXPECT_EQ(first->told, 1);
}

TEST_F(PermanentVariableSetTest, XmlOrDefStoresTheCallersTreeItself)
{
    ObjectSmartPointer<XmlElement> tree(new XmlElement("State"));
    ObjectWeakPointer<XmlElement> stored = set.GetXmlOrDef("state", tree);
    EXPECT_EQ(Address(stored), Address(tree));
    // Changing the caller's tree after the call must show through the set, which a stored copy
    // would not do.
    tree->SetAttribute("open", "true");
    EXPECT_EQ(set.GetXml("state")->GetStringAttribute("open"), "true");

    ObjectSmartPointer<XmlElement> other(new XmlElement("Other"));
    // The name now exists, so the second tree is ignored and the first one comes back.
    EXPECT_EQ(Address(set.GetXmlOrDef("state", other)), Address(tree));
}

TEST_F(PermanentVariableSetTest, UndefReleaseAndRemoveEndRegistrations)
{
    set.SetInt("a", 1);
    set.SetInt("b", 2);
    set.AddListener("a", Weak(first));
    set.AddListener("b", Weak(second));
    // The fixture's owning pointer is not part of this count, so the 1 is the registration itself.
    // It falls to 0 once the registration ends, while the listener lives on.
    EXPECT_EQ(first->GetReferenceCount(), 1);

    set.Undef("a");
    EXPECT_EQ(first->told, 1);
    EXPECT_FALSE(set.IsDefined("a"));

    set.ReleaseListeners();
    EXPECT_EQ(second->told, 1);

    set.AddListener("b", Weak(second));
    set.RemoveListener("b", Weak(second));
    // Removing tells the listener too: one telling came from ReleaseListeners and the second from
    // RemoveListener.
    EXPECT_EQ(second->told, 2);
    EXPECT_EQ(second->GetReferenceCount(), 0);
}

TEST_F(PermanentVariableSetTest, RegistrationNeedsAnExistingName)
{
    EXPECT_REFUSED_IN(set.AddListener("nothing", Weak(first)), "PermanentVariableSet.cpp");
    EXPECT_REFUSED_IN(set.RemoveListener("nothing", Weak(first)), "PermanentVariableSet.cpp");
    EXPECT_REFUSED_IN(set.Undef("nothing"), "PermanentVariableSet.cpp");
}

TEST_F(PermanentVariableSetTest, CopyHasTheValuesButNoListeners)
{
    set.SetInt("a", 1);
    set.AddListener("a", Weak(first));
    PermanentVariableSet copy(set);
    // The listener hangs on the original's "a", so changing the copy must neither tell it nor
    // alter the original's value.
    copy.SetInt("a", 2);
    EXPECT_EQ(first->told, 0);
    EXPECT_EQ(set.GetInt("a"), 1);
    EXPECT_EQ(copy.GetInt("a"), 2);
}

TEST_F(PermanentVariableSetTest, WritingLeavesOutTemporaryNamesAndKeepsNameOrder)
{
    // Names starting with exactly "temp:" are left out, even when nothing follows the colon.
    // "temp" and "tem" lack the full prefix, and "Temp:x" and "TEMP:y" differ in case, so these
    // are written. The order is by unsigned byte: capitals come before small letters, and \xE9
    // comes last instead of first as a negative char would.
    for (const char* name :
         {"temp:locale", "temp:", "temp", "tem", "Temp:x", "TEMP:y", "temp:Time scale", "b", "a b", "\xE9"})
        set.SetInt(name, 1);
    EXPECT_THAT(WrittenNames(), ::testing::ElementsAre("TEMP:y", "Temp:x", "a b", "b", "tem", "temp", "\xE9"));
}

TEST_F(PermanentVariableSetTest, LoadingAddsVariablesAndRefusesDuplicates)
{
    ObjectSmartPointer<XmlElement> parent =
        ParseXml("<Globals>\n"
                 "    <!-- hand-written -->\n"
                 "    <Variable name=\"Money\" type=\"int\" value=\"12\"/>\n"
                 "    <Variable name=\"Volume\" type=\"float\" value=\"10000.0\"/>\n"
                 "</Globals>");
    // Defined before the load to show that loading adds to the set and does not clear it.
    set.SetString("Player", "Ann");
    set.LoadFromXml(parent);
    EXPECT_EQ(set.GetInt("Money"), 12);
    EXPECT_EQ(set.GetFloat("Volume"), 10000.0f);
    EXPECT_EQ(set.GetString("Player"), "Ann");

    PermanentVariableSet twice;
    twice.LoadFromXml(parent);
    // The first load defined the names, so the same tree now collides with them. Loading never
    // overwrites an existing variable.
    EXPECT_REFUSED_IN(twice.LoadFromXml(parent), "PermanentVariableSet.cpp");

    ObjectSmartPointer<XmlElement> wrong = ParseXml("<Globals><Value name=\"a\" type=\"int\" value=\"1\"/></Globals>");
    EXPECT_REFUSED_IN(PermanentVariableSet().LoadFromXml(wrong), "PermanentVariableSet.cpp");
}

// A refused variable of a file is named with the line it stands on.
TEST_F(PermanentVariableSetTest, LoadingRefusalsNameTheLineOfTheVariable)
{
    // The variables are the text placed inside Globals, and the refusal is the whole failure text,
    // compared exactly.
    struct Case {
        const char* variables;
        const char* refusal;
    } cases[] = {
        {"<Variable name=\"a\" type=\"int\" value=\"1\"/>\n<Value name=\"b\" type=\"int\" value=\"1\"/>",
         "Assertion failed: variableXml->GetName() == \"Variable\"\nin XML text, line 3"},
        {"<Variable name=\"a\" type=\"int\" value=\"1\"/>\n<Variable name=\"a\" type=\"int\" value=\"2\"/>",
         "Assertion failed: _variables.find(variableName) == _variables.end()\nin XML text, line 3"},
        {"<Variable name=\"a\" type=\"long\" value=\"1\"/>",
         "Assertion failed: the stored value <Variable> has the type \"long\", not \"int\", \"bool\", \"float\", "
         "\"string\" or \"xml\"\nin XML text, line 2"},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<XmlElement> parent = ParseXml(std::string("<Globals>\n") + c.variables + "\n</Globals>");
        EXPECT_EQ(FailedCheck([&] { PermanentVariableSet().LoadFromXml(parent); }), c.refusal) << c.variables;
    }
}

TEST_F(PermanentVariableSetTest, WrittenSetLoadsBackEqual)
{
    set.SetInt("i", -5);
    set.SetBool("b", true);
    // 3.75 has an exact binary form, so equality is a fair check. The string below consists of
    // characters that need escaping in an attribute.
    set.SetFloat("f", 3.75f);
    set.SetString("s", "<&>\"");
    set.SetXml("x", ParseXml("<T><U v=\"1\"/></T>"));
    // The parent has another name than in the loading tests: the variables load from under Player
    // as well as from under Globals.
    ObjectSmartPointer<XmlElement> parent(new XmlElement("Player"));
    set.WriteToXml(parent);

    PermanentVariableSet loaded;
    loaded.LoadFromXml(parent);
    EXPECT_EQ(loaded.GetInt("i"), -5);
    EXPECT_EQ(loaded.GetBool("b"), true);
    EXPECT_EQ(loaded.GetFloat("f"), 3.75f);
    EXPECT_EQ(loaded.GetString("s"), "<&>\"");
    EXPECT_EQ(loaded.GetXml("x")->GetFirstChildElement("U")->GetStringAttribute("v"), "1");
    // Unlike GetXmlOrDef, a round trip must not share the tree, or a change in one set would show
    // in the other.
    EXPECT_NE(Address(loaded.GetXml("x")), Address(set.GetXml("x")));
}

} // namespace CZ_TEST_FILE
