/*
 * Pins down a PermanentValue's typed getters, its listener registrations and its round trip
 * through a Variable XML element. Listener tests register fixture-owned counters through Use,
 * change or destroy the value, then check how often each was told and how many uses remain.
 * Assignment from another value tells the old listeners and takes over the source's. XML tests
 * load an element into an untyped value and read it back with the getter that matches its type.
 */
#include "game/storage/store/PermanentValue.h"

#include "../StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using ::testing::HasSubstr;

class PermanentValueTest : public StoreTest {
protected:
    // Pointer members may report from their destructors; a test fixture may not.
    ~PermanentValueTest() noexcept override {}

    // As fixture members, both listeners outlive the values declared in a test body, which matters
    // because a listener must not be destroyed while registered.
    ObjectSmartPointer<CountingListener> first{new CountingListener};
    ObjectSmartPointer<CountingListener> second{new CountingListener};

    // GetReferenceCount counts using pointers, not the owning smart pointer: the tests expect 1
    // after one registration and 0 once it ends. The temporary returned here no longer counts when
    // the AddListener statement is over.
    UsingPointer<PermanentValueListener> Use(const ObjectSmartPointer<CountingListener>& listener)
    {
        return UsingPointer<PermanentValueListener>(ObjectWeakPointer<PermanentValueListener>(listener));
    }
};

// Reads the value it watches at the moment it is told.
class ReadingListener : public PermanentValueListener {
public:
    // Must be set before the listener is told, as OnValueChanged dereferences it without a null
    // check.
    const PermanentValue* value = nullptr;
    int seen = -1;

protected:
    void OnValueChanged() override { seen = value->GetInt(); }
};

ObjectSmartPointer<XmlElement> VariableElement() { return ObjectSmartPointer<XmlElement>(new XmlElement("Variable")); }

} // namespace

TEST_F(PermanentValueTest, TypedValuesAnswerOnlyTheirOwnGetter)
{
    EXPECT_EQ(PermanentValue(-7).GetInt(), -7);
    EXPECT_EQ(PermanentValue(true).GetBool(), true);
    EXPECT_EQ(PermanentValue(0.25f).GetFloat(), 0.25f);
    EXPECT_EQ(PermanentValue(std::string("Ann")).GetString(), "Ann");
    EXPECT_EQ(PermanentValue().GetType(), PermanentValue::INVALID_TYPE);

    // Getters do not convert: even the string "5" is refused by GetInt.
    EXPECT_REFUSED_IN(PermanentValue(5).GetString(), "PermanentValue.cpp");
    EXPECT_REFUSED_IN(PermanentValue(std::string("5")).GetInt(), "PermanentValue.cpp");
    EXPECT_REFUSED_IN(PermanentValue(1.0f).GetBool(), "PermanentValue.cpp");
    EXPECT_REFUSED_IN(PermanentValue(false).GetFloat(), "PermanentValue.cpp");
    EXPECT_REFUSED_IN(PermanentValue(3).GetXml(), "PermanentValue.cpp");
    EXPECT_REFUSED_IN(PermanentValue(ObjectSmartPointer<XmlElement>()), "PermanentValue.cpp");
}

TEST_F(PermanentValueTest, TreeValueSharesTheCallersTreeAndCopiesShareIt)
{
    ObjectSmartPointer<XmlElement> tree(new XmlElement("Tank"));
    PermanentValue value(tree);
    PermanentValue copy(value);
    // Set after both values exist, so reading 3 through them proves that neither construction
    // cloned the tree.
    tree->SetAttribute("fish", "3");
    EXPECT_EQ(value.GetXml()->GetStringAttribute("fish"), "3");
    EXPECT_EQ(copy.GetXml()->GetStringAttribute("fish"), "3");
}

TEST_F(PermanentValueTest, CopyCarriesNoListeners)
{
    PermanentValue value(5);
    value.AddListener(Use(first));
    {
        // The inner scope destroys the copy before first is checked, so its destructor is covered
        // too; the one use left belongs to value.
        PermanentValue copy(value);
        EXPECT_EQ(copy.GetListenerCount(), 0u);
        EXPECT_EQ(copy.GetInt(), 5);
    }
    EXPECT_EQ(first->told, 0);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    value.ReleaseListeners();
}

TEST_F(PermanentValueTest, AssignmentTellsEveryOldListenerOnceWithTheNewValueInPlace)
{
    PermanentValue value(5);
    ObjectSmartPointer<ReadingListener> reader(new ReadingListener);
    reader->value = &value;
    value.AddListener(UsingPointer<PermanentValueListener>(ObjectWeakPointer<PermanentValueListener>(reader)));
    value.AddListener(Use(first));
    EXPECT_EQ(first->GetReferenceCount(), 1);

    // The source is a temporary without listeners, so value ends up with none and first drops from
    // one use to zero.
    value = PermanentValue(5); // an equal value tells all the same
    EXPECT_EQ(first->told, 1);
    EXPECT_EQ(first->GetReferenceCount(), 0);
    EXPECT_EQ(reader->seen, 5);
    EXPECT_EQ(value.GetListenerCount(), 0u);

    value.AddListener(Use(first));
    reader->seen = -1;
    value.AddListener(UsingPointer<PermanentValueListener>(ObjectWeakPointer<PermanentValueListener>(reader)));
    // Going from 5 to 9 shows the order: reader sees 9, so the new value is stored before
    // listeners are told. The assignment also unregisters reader, which is declared after value
    // and therefore destroyed first.
    value = PermanentValue(9);
    EXPECT_EQ(first->told, 2);
    EXPECT_EQ(reader->seen, 9);
}

TEST_F(PermanentValueTest, AssignmentTakesOverTheSourcesListeners)
{
    PermanentValue source(1);
    source.AddListener(Use(first));
    PermanentValue target(2);
    target.AddListener(Use(second));

    // Ends the only use of second, which is told, while first gains a use on target and keeps the
    // one on source, making 2.
    target = source;
    EXPECT_EQ(second->told, 1);
    EXPECT_EQ(first->told, 0);
    EXPECT_EQ(first->GetReferenceCount(), 2);

    const auto& itself = target;
    // If this released the old listeners without keeping them, first would lose target's use and
    // the count would fall to 1.
    target = itself; // self-assignment keeps the listeners
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(first->told, 0);

    // Releasing one of two uses is silent; first is told only when target gives up the last one.
    source.ReleaseListeners();
    EXPECT_EQ(first->told, 0);
    target.ReleaseListeners();
    EXPECT_EQ(first->told, 1);
}

TEST_F(PermanentValueTest, RegistrationEndsWithRemovalReleaseAndDestruction)
{
    PermanentValue value(std::string("x"));
    value.AddListener(Use(first));
    value.RemoveListener(Use(first)); // told on its way out
    EXPECT_EQ(first->told, 1);
    EXPECT_EQ(first->GetReferenceCount(), 0);

    {
        PermanentValue dying(3);
        dying.AddListener(Use(first));
        dying.AddListener(Use(second));
    }
    EXPECT_EQ(first->told, 2);
    EXPECT_EQ(second->told, 1);
}

TEST_F(PermanentValueTest, ListenerRegistrationMistakesFail)
{
    // A listener can be registered only once per value, though several values may use it at the
    // same time.
    EXPECT_REFUSED_IN(
        {
            PermanentValue value(1);
            value.AddListener(Use(first));
            value.AddListener(Use(first));
        },
        "PermanentValue.cpp");
    EXPECT_REFUSED_IN(
        {
            PermanentValue value(1);
            value.RemoveListener(Use(first));
        },
        "PermanentValue.cpp");
}

TEST_F(PermanentValueTest, EveryTypeWritesAndReadsItsVariableElement)
{
    struct Case {
        PermanentValue value;
        const char* type;
        const char* text;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int.
    // Floats are stored as a decimal plus their single-precision bits: -81 is -1.265625 * 2^6, so
    // sign 1, exponent 127 + 6 = 133 and fraction 0.265625 give 0xC2A20000.
    const Case cases[] = {
        {PermanentValue(-2147483647 - 1), "int", "-2147483648"},
        {PermanentValue(true), "bool", "true"},
        {PermanentValue(false), "bool", "false"},
        {PermanentValue(0.65f), "float", "6.500000e-001/0x3F266666"},
        {PermanentValue(-81.0f), "float", "-8.100000e+001/0xC2A20000"},
        {PermanentValue(std::string("a \"b\" <c> & \t\n\xE9")), "string", "a \"b\" <c> & \t\n\xE9"},
        {PermanentValue(std::string()), "string", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.text);
        ObjectSmartPointer<XmlElement> element = VariableElement();
        c.value.WriteToXml(element);
        EXPECT_EQ(element->GetStringAttribute("type"), c.type);
        EXPECT_EQ(element->GetStringAttribute("value"), c.text);

        PermanentValue loaded;
        loaded.LoadFromXml(element);
        // Has to stop the test on a mismatch, since the switch picks the getter for c.value by the
        // loaded type and a wrong getter is refused.
        ASSERT_EQ(loaded.GetType(), c.value.GetType());
        switch (loaded.GetType()) {
        case PermanentValue::INT_TYPE: EXPECT_EQ(loaded.GetInt(), c.value.GetInt()); break;
        case PermanentValue::BOOL_TYPE: EXPECT_EQ(loaded.GetBool(), c.value.GetBool()); break;
        case PermanentValue::FLOAT_TYPE: EXPECT_EQ(loaded.GetFloat(), c.value.GetFloat()); break;
        case PermanentValue::STRING_TYPE: EXPECT_EQ(loaded.GetString(), c.value.GetString()); break;
        default: ADD_FAILURE();
        }
    }
}

TEST_F(PermanentValueTest, TreeVariableHoldsADeepCopyOfTheTree)
{
    ObjectSmartPointer<XmlElement> tree = ParseXml("<ZOrderControlState a=\"1\"><Fish id=\"7\"/></ZOrderControlState>");
    PermanentValue value(tree);
    ObjectSmartPointer<XmlElement> element = VariableElement();
    value.WriteToXml(element);
    EXPECT_EQ(element->GetStringAttribute("type"), "xml");
    // The tree is stored as a child element, not as attribute text.
    EXPECT_FALSE(element->HasAttribute("value"));
    ObjectWeakPointer<XmlElement> written = element->GetFirstChildElement();
    ASSERT_TRUE(written != NULL);
    EXPECT_EQ(written->GetName(), "ZOrderControlState");
    EXPECT_EQ(written->GetFirstChildElement("Fish")->GetStringAttribute("id"), "7");

    // Reading takes the first child element only, skipping text and comments.
    ObjectSmartPointer<XmlElement> stored =
        ParseXml("<Variable name=\"s\" type=\"xml\">\n  <!-- state -->\n  <A x=\"1\"><B/></A>\n  <C/>\n</Variable>");
    PermanentValue loaded;
    loaded.LoadFromXml(stored);
    ObjectWeakPointer<XmlElement> copy = loaded.GetXml();
    EXPECT_EQ(copy->GetName(), "A");
    EXPECT_EQ(copy->GetStringAttribute("x"), "1");
    EXPECT_TRUE(copy->GetFirstChildElement("B") != NULL);
    // The sibling C must not come along with A.
    EXPECT_TRUE(copy->GetNextElement() == NULL);
    // A copy, not the element of the file.
    ObjectWeakPointer<XmlElement> original = stored->GetFirstChildElement();
    EXPECT_NE(Address(original), Address(copy));
}

TEST_F(PermanentValueTest, LoadingRefusesUnknownTypesAndUsedValues)
{
    for (const char* type : {"Int", "double", ""}) {
        SCOPED_TRACE(type);
        ObjectSmartPointer<XmlElement> element = VariableElement();
        element->SetAttribute("type", type);
        // This text loads as an int, so only the type can cause the refusal. Type names are
        // case-sensitive: int is accepted, Int is not.
        element->SetAttribute("value", "1");
        EXPECT_TRUE(Refuses([&] { PermanentValue().LoadFromXml(element); }, "PermanentValue.cpp",
                            {"<Variable> has the type \"" + std::string(type) + "\""}));
    }
    ObjectSmartPointer<XmlElement> element = VariableElement();
    element->SetAttribute("type", "int");
    element->SetAttribute("value", "1");
    // The element is valid; loading is refused because the target already holds 2.
    EXPECT_REFUSED_IN(PermanentValue(2).LoadFromXml(element), "PermanentValue.cpp");
    EXPECT_REFUSED_IN(PermanentValue().WriteToXml(element), "PermanentValue.cpp");
}

TEST_F(PermanentValueTest, ListenerDestroyedWhileRegisteredFails)
{
    // Registration does not keep a listener alive: clearing doomed destroys it while value still
    // uses it, and the refusal comes from the listener's side.
    EXPECT_REFUSED_IN(
        {
            PermanentValue value(1);
            ObjectSmartPointer<CountingListener> doomed(new CountingListener);
            value.AddListener(Use(doomed));
            doomed = ObjectSmartPointer<CountingListener>();
        },
        "PermanentValueListener.cpp");
}

} // namespace CZ_TEST_FILE
