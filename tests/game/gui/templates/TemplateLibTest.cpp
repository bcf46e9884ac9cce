/*
 * Tests how XML templates are filled, checked for leftover parameters and kept in a registry. Most
 * cases parse a small tree, apply a <changes> element or prepared texts to it and compare a dump
 * of the result, where attributes show as name=[value] and text as T[...], with a literal.
 * Expected failures are caught and compared as text. The registry is shared by the tests, so names
 * defined through a holder control last as long as that holder, and a name registered directly is
 * taken out again in the same test.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/core/files/DataFolder.h"
#include "game/gui/templates/PreparedTemplate.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using namespace TemplateLib;

// Names that no template has fall back to the strings and texts of the test
// workbook; nothing may ask for a string before one is loaded.
class TemplateLibTest : public WorkbookTest {};

// The parsed tree is changed in place and returned, so a failure in parsing or in applying the
// changes leaves through this one call.
ObjectSmartPointer<XmlElement> Filled(const std::string& tree, const std::string& changes)
{
    ObjectSmartPointer<XmlElement> where = ParseElement(tree);
    ApplyChanges(where, ParseElement(changes));
    return where;
}

// Builds the definitions of a holder around the text and keeps them alive.
ObjectSmartPointer<Control> Define(const std::string& definitions)
{
    // The caller has to keep the returned pointer: once the holder is destroyed, the names its
    // children registered are free again.
    return CreateControl(ObjectWeakPointer<Control>(),
                         ParseElement("<DefinitionContainerControl><children>" + definitions +
                                      "</children></DefinitionContainerControl>"));
}

TEST_F(TemplateLibTest, ChangesFillTextParametersOnce)
{
    // In the first row only tankId is given, so [tankId] becomes 2 while [intro] stays. Applying
    // changes does not demand that every parameter is filled; that is a separate check.
    struct Case {
        const char* tree;
        const char* changes;
        const char* filled;
    } cases[] = {
        {R"(<a v="[intro][tankId] Buy hint server"/>)", R"(<changes tankId="2"/>)",
         "<a v=[[intro]2 Buy hint server]></>"},
        // An inserted value is not scanned again.
        {R"(<a v="[receiverName]"/>)", R"(<changes receiverName="[tankId] [comfortId]"/>)",
         "<a v=[[tankId] [comfortId]]></>"},
        // A text is replaced in place among its siblings.
        {R"(<a><b/>Hello [who]!<c/></a>)", R"(<changes><defineText template="[who]" instance="you"/></changes>)",
         "<a><b></>T[Hello you!]<c></></>"},
        // A nested defineText keeps naming its own parameter.
        {R"(<a v="[dialogText]"><defineText template="[dialogText]" instance="x"/></a>)",
         R"(<changes dialogText="hi"/>)", "<a v=[hi]><defineText template=[[dialogText]] instance=[x]></></>"},
        // Nested changes, elements inserted from the body and removed.
        {R"(<a><_First_/><b><_First_/></b><_Gone_/></a>)",
         R"(<changes><changes><defineElement template="_First_"><c n="1"/></defineElement></changes>
            <defineElement template="_Gone_" remove="true"/></changes>)",
         "<a><c n=[1]></><b><c n=[1]></></></>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Filled(c.tree, c.changes)), c.filled) << c.tree;
}

TEST_F(TemplateLibTest, ChangesThatHitNothingOrAreMalformedFail)
{
    // A change has to hit something: the first row fails because no [tankId] occurs in the tree.
    // In the fourth row the target _X_ exists, but the definition has neither a body to insert nor
    // remove="true".
    struct Case {
        const char* tree;
        const char* changes;
        const char* failure;
        const char* named = ""; // what the refusal names besides its place
    } cases[] = {
        {"<a v=\"x\"/>", "<changes tankId=\"2\"/>", "Assertion failed in TemplateLib.cpp"},
        {"<a v=\"]x[\"/>", "<changes x=\"2\"/>", "Assertion failed in Files.cpp"},
        {"<a/>", "<changes><defineElement template=\"_None_\" remove=\"true\"/></changes>",
         "Assertion failed in TemplateLib.cpp"},
        {"<a><_X_/></a>", "<changes><defineElement template=\"_X_\"/></changes>",
         "Assertion failed in TemplateLib.cpp"},
        {"<a v=\"[x]\"/>", "<changes><defineText template=\"[x]\"/></changes>", "Assertion failed in TemplateLib.cpp",
         "<defineText> of \"[x]\" has neither \"instance\" nor \"instanceResourceName\""},
        {"<a/>", "<changes><other/></changes>", "Assertion failed in TemplateLib.cpp",
         "<changes> holds the element <other>"},
    };
    for (const Case& c : cases) {
        // The failure is caught once and kept whole, because both its place and the name it
        // mentions are looked for in the same text.
        std::string failure = FailureText([&] { Filled(c.tree, c.changes); });
        EXPECT_EQ(RefusalIn(failure), c.failure) << c.changes;
        EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    }
}

TEST_F(TemplateLibTest, ElementParameterNames)
{
    // One underscore at each end marks an element parameter and none at all an ordinary name.
    // Anything in between, such as _OneEnd or _Double__, fails instead of returning false, so a
    // mistyped parameter cannot pass for a plain element.
    EXPECT_TRUE(IsElementParameter("_UpgradedLastHintDiv_"));
    EXPECT_FALSE(IsElementParameter("Plain_name"));
    struct Case {
        const char* name;
        const char* failure;
    } cases[] = {
        {"", "Assertion failed in TemplateLib.cpp"},          {"__Double_", "Assertion failed in TemplateLib.cpp"},
        {"_Double__", "Assertion failed in TemplateLib.cpp"}, {"_OneEnd", "Assertion failed in TemplateLib.cpp"},
        {"OneEnd_", "Assertion failed in TemplateLib.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { IsElementParameter(c.name); }), c.failure) << c.name;
}

TEST_F(TemplateLibTest, OnlyFrameIdMayStayInAFinishedTree)
{
    // A kept [frameId] does not excuse its neighbours: "[frameId][x]" is refused for its [x]. A
    // single "[" in a text is enough for a refusal, while the template attribute of a nested
    // defineText may keep its brackets.
    struct Case {
        const char* tree;
        bool full;
    } cases[] = {
        {R"(<a path="x[frameId].png"/>)", true}, {R"(<a path="[frameId][x]"/>)", false},
        {R"(<a path="[x]"/>)", false},           {R"(<a>text [</a>)", false},
        {R"(<a><_Left_/></a>)", false},          {R"(<a><defineText template="[kept]"/></a>)", true},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<XmlElement> tree = ParseElement(c.tree);
        // The verdict is read from whether the call fails: an empty refusal means that the tree
        // passed.
        EXPECT_EQ(Refusal([&] { IsFullyInstantiated(tree); }).empty(), c.full) << c.tree;
    }
}

TEST_F(TemplateLibTest, AnUnfilledTreeIsWrittenOutAndReported)
{
    // Only tankId is filled, so the value becomes "[intro]2"; this remainder is what the written
    // file has to show.
    ObjectSmartPointer<XmlElement> tree = Filled(R"(<a v="[intro][tankId]"/>)", R"(<changes tankId="2"/>)");
    std::string written;
    std::string failure = FailureText([&] {
        try {
            CheckFullyInstantiated(tree);
        } catch (...) {
            std::ifstream in(GetDataFolderPath() + "not-fully-instantiated.xml");
            written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // The same exception is thrown on after the file has been read, otherwise FailureText
            // would see no failure.
            throw;
        }
    });
    // Only the part before the first blank line is compared. Without a blank line find gives npos
    // and substr keeps the whole text.
    EXPECT_EQ(failure.substr(0, failure.find("\n\n")),
              "Error: the template is not fully instantiated - see [ and ] in not-fully-instantiated.xml");
    EXPECT_NE(written.find("[intro]2"), std::string::npos) << written;
    EXPECT_EQ(Refusal([&] { CheckFullyInstantiated(Filled(R"(<a v="[x]"/>)", R"(<changes x="1"/>)")); }), "");
}

// A template filled by messages takes each value as it stands: a value with
// brackets (a player's name) is neither changed by a later definition nor
// taken for a parameter left undefined.
TEST_F(TemplateLibTest, APreparedTemplateTakesValuesAsTheyStand)
{
    using Values = std::vector<std::pair<std::string, std::string>>;
    // The values are defined in the order listed. In the first row [value] turns into the text
    // "[listboxId]", and the later definition of [listboxId] changes only the attribute r, not the
    // inserted text. The third row shows that one definition fills every occurrence, the last that
    // an inserted "]" does not count as an unbalanced bracket.
    struct Case {
        const char* tree;
        Values values;
        const char* filled;
    } cases[] = {
        {R"(<a v="click on [value]" r="[listboxId]">[value]</a>)",
         {{"[value]", "[listboxId]"}, {"[listboxId]", "Players listbox"}},
         "<a v=[click on [listboxId]] r=[Players listbox]>T[[listboxId]]</>"},
        {R"(<a v="[value]" y="[y]"/>)", {{"[value]", "a]b["}, {"[y]", "-20"}}, "<a v=[a]b[] y=[-20]></>"},
        {R"(<a v="[value][value]"/>)", {{"[value]", "[value]"}}, "<a v=[[value][value]]></>"},
        {R"(<a path="[frameId].png" v="[value]"/>)", {{"[value]", "]"}}, "<a path=[[frameId].png] v=[]]></>"},
    };
    for (const Case& c : cases) {
        PreparedTemplate prepared(ParseElement(c.tree), "Filled");
        for (const auto& value : c.values)
            prepared.DefineText(value.first, value.second);
        EXPECT_EQ(Describe(prepared.Instantiate()), c.filled) << c.tree;
    }

    // "Row" is the name by which the refusals below must identify the template, together with the
    // parameter concerned.
    PreparedTemplate prepared(ParseElement(R"(<a v="[value]" w="[left]"/>)"), "Row");
    EXPECT_TRUE(
        Refuses([&] { prepared.DefineText("[absent]", "x"); }, "PreparedTemplate.cpp", {"\"Row\"", "\"[absent]\""}));
    // The parameter has to be given with its brackets; the bare "value" is refused. Neither
    // refused call uses up [value], which can still be defined next.
    EXPECT_TRUE(Refuses([&] { prepared.DefineText("value", "x"); }, "PreparedTemplate.cpp", {"\"Row\"", "\"value\""}));
    prepared.DefineText("[value]", "[left]");
    EXPECT_TRUE(Refuses([&] { prepared.DefineText("[value]", "y"); }, "PreparedTemplate.cpp",
                        {"\"Row\"", "\"[value]\"", "twice"}));
    // [left] is the template's own and still undefined, whatever the value holds.
    EXPECT_NE(Refusal([&] { prepared.Instantiate(); }).find("not-fully-instantiated.xml"), std::string::npos);
}

TEST_F(TemplateLibTest, RegistryNamesAreUniqueAndBracketFree)
{
    ObjectSmartPointer<XmlElement> body = ParseElement("<a/>");
    EXPECT_EQ(Refusal([&] { RegisterTemplate("bad[name]", body); }), "Assertion failed in TemplateLib.cpp");
    {
        // The holder registers "Once" while this block runs, so registering the same name directly
        // is refused too: both ways share one set of names. Taking out a name that was never
        // registered also fails.
        ObjectSmartPointer<Control> holder = Define(R"(<Template templateName="Once"><a/></Template>)");
        EXPECT_EQ(Refusal([&] { RegisterTemplate("Once", body); }), "Assertion failed in TemplateLib.cpp");
        EXPECT_EQ(Refusal([&] { UnregisterTemplate("Never"); }), "Assertion failed in TemplateLib.cpp");
    }
    // The owner is gone: the name is free again.
    RegisterTemplate("Once", body);
    UnregisterTemplate("Once");
    // The flag decides how a missing name is answered: false gives a null pointer, true an error
    // that names the template.
    EXPECT_TRUE(TryGetTemplate("Once", false) == NULL);
    EXPECT_EQ(Refusal([&] { TryGetTemplate("Once", true); }), "Error: Template Once not found");
}

TEST_F(TemplateLibTest, TemplatesStartFromOthersWithoutChangingThem)
{
    ObjectSmartPointer<Control> holder = Define(R"(
        <Template templateName="Plain"><FixedChildrenListControl v="[p]"/><changes p="ignored"/></Template>
        <Template templateName="Filled"><base templateName="Plain"/><changes p="1"/></Template>
        <Template templateName="FromBody"><base><b v="[q]"/></base><changes q="2"/></Template>)");
    // Without a <base> the first child is the template itself and the <changes> beside it is not
    // applied, so [p] remains. It also remains although "Filled" starts from this template and
    // sets p to 1.
    EXPECT_EQ(Describe(GetTemplate("Plain")), "<FixedChildrenListControl v=[[p]]></>");
    EXPECT_EQ(Describe(GetTemplate("Filled")), "<FixedChildrenListControl v=[1]></>");
    EXPECT_EQ(Describe(GetTemplate("FromBody")), "<b v=[2]></>");
    // Copies are private.
    ObjectSmartPointer<XmlElement> copy = TryGetTemplate("Plain", true);
    EXPECT_NE(copy.operator->(), GetTemplate("Plain").operator->());
}

TEST_F(TemplateLibTest, CollectionsCreateTheirDefinitionsPerEntry)
{
    // The abstract collection only describes a pattern. The final one starts from it, applies the
    // common changes and then makes one template for each entry of <foreach>: tankId="2" turns the
    // name Meter[tankId] into Meter2 and the body into x=10, y=20, t=2.
    const char* const collections = R"(
        <AbstractTemplateCollection collectionName="Meters"><base>
            <Template templateName="Meter[tankId]"><m x="[meterFullEffectX]" y="[meterFullEffectY]" t="[tankId]"/></Template>
        </base></AbstractTemplateCollection>
        <FinalTemplateCollection><base collectionName="Meters"/>
            <changes meterFullEffectX="10" meterFullEffectY="20"/>
            <foreach><changes tankId="1"/><changes tankId="2"/><changes tankId="3"/></foreach>
        </FinalTemplateCollection>)";
    {
        ObjectSmartPointer<Control> holder = Define(collections);
        EXPECT_EQ(Describe(GetTemplate("Meter1")), "<m x=[10] y=[20] t=[1]></>");
        EXPECT_EQ(Describe(GetTemplate("Meter3")), "<m x=[10] y=[20] t=[3]></>");
        // The pattern itself must not reach the registry; only the names made from it do.
        EXPECT_FALSE(IsTemplateRegistered("Meter[tankId]"));
    }
    // Names generated for the entries go with the holder just as written ones do.
    EXPECT_FALSE(IsTemplateRegistered("Meter2"));
    EXPECT_FALSE(IsTemplateRegistered("Meters"));

    // The second entry is spelled <change>; a <foreach> that holds anything but <changes> is
    // refused.
    EXPECT_EQ(Refusal([&] {
                  Define(R"(<FinalTemplateCollection><base><Template templateName="T[n]"><a/></Template></base>
                      <foreach><changes n="1"/><change n="2"/></foreach></FinalTemplateCollection>)");
              }),
              "Assertion failed in TemplateCollections.cpp");
    EXPECT_TRUE(Refuses([&] { Define("<FinalTemplateCollection><base><Other/></base></FinalTemplateCollection>"); },
                        "TemplateCollections.cpp", {"<base> holds the element <Other>"}));
    EXPECT_EQ(Refusal([&] { Define("<FinalTemplateCollection><base/></FinalTemplateCollection>"); }),
              "Assertion failed in TemplateCollections.cpp");
}

TEST_F(TemplateLibTest, UnregisteredNamesFallBackToTextsAndStrings)
{
    ObjectWeakPointer<XmlElement> loading = GetTemplate("LOADING");
    EXPECT_EQ(Describe(loading), "<div><line>T[Loading]</></>");
    // Both calls give the same tree, so the fallback is kept once built, and its callers share it.
    // This is also why a weak pointer is enough here.
    EXPECT_EQ(GetTemplate("LOADING").operator->(), loading.operator->());
    // A text resource without a font gives its lines only; every copy is new.
    ObjectSmartPointer<XmlElement> intro = TryGetTemplate("INTRO", true);
    // The empty line in the middle of the text stays as an empty <line>, so the lines after it
    // keep their places.
    EXPECT_EQ(Describe(intro), "<div><line>T[Welcome to the reef.]</><line></><line>T[Mind the crabs.]</></>");
    EXPECT_NE(TryGetTemplate("INTRO", true).operator->(), intro.operator->());
    // Lines 1.5 times the height of their font.
    EXPECT_EQ(Describe(GetTemplate("MENU.EXIT")), "<div fontName=[boom] heightScale=[1.5]><line>T[Exit]</></>");
    // The string is the last fallback tried, so a name found nowhere is reported as a missing
    // string and not as a missing template.
    EXPECT_EQ(Refusal([&] { GetTemplate("NO.SUCH.NAME"); }), "Error: String resource 'NO.SUCH.NAME' not found");
}

} // namespace

} // namespace CZ_TEST_FILE
