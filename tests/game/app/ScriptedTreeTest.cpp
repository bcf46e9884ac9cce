#include "game/app/frame/IGuiFrame.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"
#include "game/program/ProgramLibraries.h"
#include "game/gui/GuiFixture.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// Sends "message" to "receiver" on its first update only, then writes down
// that its code went on running.
class ScriptCaller : public ProbeControl {
public:
    ScriptCaller(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : ProbeControl(parent, xe), _receiver(xe->GetStringAttribute("receiver")),
          _message(xe->GetStringAttribute("message"))
    {
    }
    ~ScriptCaller() noexcept(false) override { ProbeLog().push_back("caller gone"); }

    void Update(float) override
    {
        MessageServer::SendMessage(_receiver, _message);
        // Reads its own members after the script ran: freed memory here is
        // what the address sanitizer reports.
        ProbeLog().push_back("back in " + _receiver);
    }

private:
    std::string _receiver;
    std::string _message;
};

// The program's start as far as the GUI goes: the libraries entered, the Lua
// state with every binding, and "lua:" messages reaching it.
class ScriptedTreeTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        // Installing the program's libraries enters the GUI frame for the
        // whole process; the application tests in this program expect none.
        previousGui = GetGuiFrame();
        InstallProgramLibraries();
        RegisterProbe();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        if (!table.Has("ScriptCaller"))
            table.Add("ScriptCaller", &MakeControl<ScriptCaller>);
        ScriptMap::OpenLuaState();
        ScriptMap::RegisterLuaBindings();
        MessageServer::SetLuaFunctionCaller(&caller);
        LoadTestWorkbook();
    }

    void TearDown() override
    {
        GetGuiFrame()->ReleaseTree();
        SetGuiFrame(previousGui);
        MessageServer::SetLuaFunctionCaller(nullptr);
        ScriptMap::CloseLuaState();
        StoreTest::TearDown();
    }

    Lines Take()
    {
        Lines log = ProbeLog();
        ProbeLog().clear();
        return log;
    }

    ScriptMapLuaFunctionCaller caller;
    IGuiFrame* previousGui = nullptr;
};

TEST_F(ScriptedTreeTest, AScriptInAHandlerReplacesTheTreeWhichGoesWhenTheHandlerReturns)
{
    TempDir::Write(dir.File("Next.xml"), "<ControlContainer><ProbeControl name=\"next\"/></ControlContainer>");
    TempDir::Write(dir.File("First.xml"), "<ControlContainer><FixedChildrenListControl><children>"
                                          "<ScriptCaller receiver=\"lua:NextScreen\" message=\"" +
                                              dir.File("Next.xml") +
                                              "\"/>"
                                              "</children></FixedChildrenListControl></ControlContainer>");
    ScriptMap::RunString("function NextScreen(file) LoadControlTree(file) end");
    ScriptMap::RunString("LoadControlTree('" + dir.File("First.xml") + "')");
    ASSERT_TRUE(ControlContainer::GetCurrent() != NULL);
    Take();
    // Through the frame, where only the global link holds the tree.
    GetGuiFrame()->Update(0.25f);
    EXPECT_EQ(Take(), (Lines{"back in lua:NextScreen", "caller gone"}));
    GetGuiFrame()->Draw();
    EXPECT_EQ(Take(), Lines{"next:draw"});
}

TEST_F(ScriptedTreeTest, BadScreensAreReportedWithTheirFile)
{
    struct Case {
        const char* screen;
        const char* report;
    } cases[] = {
        {"<FixedChildrenListControl/>", "Assertion failed in LoadControlTree.cpp"},
        {"<ControlContainer><TemplateInstanceControl><base templateName=\"Nowhere\"/><changes/>"
         "</TemplateInstanceControl></ControlContainer>",
         "Error: Template Nowhere not found"},
        {"<ControlContainer><StaticTextureControl><texture textureId=\"no_such_picture\"/>"
         "</StaticTextureControl></ControlContainer>",
         "Error: Texture 'no_such_picture' not found"},
        {"<ControlContainer><MessageZGlassControl interceptKeyDown=\"sometimes\">"
         "<message receiver=\"null\" value=\"x\"/></MessageZGlassControl></ControlContainer>",
         "attribute 'interceptKeyDown' of element <MessageZGlassControl> has the value \"sometimes\"; expected true or "
         "false"},
    };
    for (const Case& c : cases) {
        std::string file = dir.File("Broken.xml");
        TempDir::Write(file, c.screen);
        std::string text = FailureText([&] { ScriptMap::RunString("LoadControlTree('" + file + "')"); });
        // A check's report is known by where it stands, whatever the check reads.
        std::vector<std::string> refusals = RefusalsWithin(text);
        EXPECT_TRUE(text.find(c.report) != std::string::npos ||
                    std::find(refusals.begin(), refusals.end(), c.report) != refusals.end())
            << text;
        EXPECT_NE(text.find("while reading " + file), std::string::npos) << text;
    }
    // A failure outside any file names none.
    EXPECT_EQ(FailureText([] { ASSERT(1 == 2); }).find("while reading"), std::string::npos);
}

} // namespace

} // namespace CZ_TEST_FILE
