#pragma once
#include "game/movies/BoxFont.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Random.h"
#include "game/gui/GuiFixture.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/movies/head/HeadControl.h"
#include "game/movies/player/MovieControls.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace headfixture {

constexpr int PANEL_X = 300;
constexpr int PANEL_Y = 200;
// Every picture of the face, and those of the exit question's buttons.
constexpr const char* FACE_PICTURES[] = {"eyeClose", "goggle", "lips0", "lips1", "lips2", "brow0", "brow1",
                                         "lid0",     "lid1",   "lid2",  "iris0", "iris1", "iris2"};
constexpr const char* BUTTON_PICTURES[] = {"yes", "yesOver", "yesDown", "no", "noOver", "noDown"};
// The exit question's check box: a probe control.
constexpr const char* CHECK_BOX_XML = "<ProbeControl name='check'><position x='10' y='70'/><area x='0' y='0' "
                                      "width='20' height='20'/></ProbeControl>";

// The speeches' texts, once for the test program (and again after a shutdown
// has emptied the resources): glyphs of "box16" only.
inline void LoadStrings()
{
    if (GetResourceManager().HasString("helloUser2"))
        return;
    static TempDir folder;
    std::string rows;
    for (auto row :
         {std::make_pair("helloUser2", "B B"), std::make_pair("headHello", "A _username_"),
          std::make_pair("headBye", "AB _username_ _username_"), std::make_pair("headLong", "A|A|A|A|A|A|A|A|A")})
        rows += std::string("<Row><Cell><Data ss:Type=\"String\">") + row.first +
                "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + row.second + "</Data></Cell></Row>";
    TempDir::Write(folder.File("HeadStrings.xml"),
                   "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                   "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                       rows + "</Table></Worksheet></Workbook>");
    GetResourceManager().LoadText(folder.File("HeadStrings.xml"));
}

// A speech template: the text of the string id on the panel picture "panel" at
// (PANEL_X, PANEL_Y) in "box16", with the lips items given.
inline std::string SpeechXml(const std::string& stringId, const std::string& lips)
{
    return "<greeting><string stringId='" + stringId + "'/><textParams x='" + std::to_string(PANEL_X) + "' y='" +
           std::to_string(PANEL_Y) + "' fontName='box16' panelTexture='panel'/><lipsqueue>" + lips +
           "</lipsqueue></greeting>";
}

// The speeches "HeadGreeting" and "HeadBye", with Yes and No buttons that tell "Answers".
inline std::string Speeches()
{
    return "<greeting templateName='HeadGreeting'/><bye templateName='HeadBye'/>"
           "<Yes x='10' y='10' normal='yes' active='yesOver' pressed='yesDown' receiver='Answers' "
           "onPressedMsg='yes'/>"
           "<No x='60' y='10' normal='no' active='noOver' pressed='noDown' receiver='Answers' "
           "onPressedMsg='no'/>";
}

// The head's element at (100, 100), receiver "Head": three lip, two brow and
// three eye pictures, and the given speech children.
inline std::string HeadXml(const std::string& speeches = Speeches())
{
    return "<HeadControl><position x='100' y='100'/><messageReceiver name='Head'/>"
           "<eyeClose textureId='eyeClose'/><eyeGoggle textureId='goggle'/>"
           "<lips minTime='1' maxTime='2'><texture textureId='lips0'/></lips>"
           "<lips minTime='1' maxTime='2'><texture textureId='lips1'/></lips>"
           "<lips minTime='1' maxTime='2'><texture textureId='lips2'/></lips>"
           "<eyebrow><texture textureId='brow0'/></eyebrow><eyebrow><texture textureId='brow1'/></eyebrow>"
           "<eye><lid textureId='lid0'/><iris textureId='iris0'/></eye>"
           "<eye><lid textureId='lid1'/><iris textureId='iris1'/></eye>"
           "<eye><lid textureId='lid2'/><iris textureId='iris2'/></eye>" +
           speeches + "</HeadControl>";
}

} // namespace headfixture

// The talking head's tests: a face of named pictures, the speech templates
// "HeadGreeting" and "HeadBye" (panel picture "panel", 120x60, at 300,200 in
// the font "box16"), the check box template of the exit question (a probe
// control) and a player "BAB" on a first visit of the menu. Messages of the
// Yes and No buttons go to "Answers".
class HeadTest : public GameWidgetTest {
protected:
    static constexpr const char* PLAYER = "BAB";
    static constexpr int PANEL_X = headfixture::PANEL_X;
    static constexpr int PANEL_Y = headfixture::PANEL_Y;
    static constexpr int PANEL_WIDTH = 120;
    static constexpr int PANEL_HEIGHT = 60;
    static constexpr std::uint32_t PANEL_COLOUR = 0xFF20A040u;
    static constexpr float FRAME = 1.0f / 64;

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterMovieControls();
        RegisterProbe();
        ProbeLog().clear();
        AddMovieBoxFont();
        headfixture::LoadStrings();
        if (!PermanentStorage::DoesPlayerExist(PLAYER))
            PermanentStorage::CreatePlayer(PLAYER);
        PermanentStorage::SetActivePlayer(PLAYER);
        for (const char* name : {"first main menu enter", "New User"})
            if (PermanentStorage::IsLocalNameDefined(name))
                PermanentStorage::UndefLocalName(name);
        if (PermanentStorage::IsGlobalNameDefined("isScreensaverEnabled"))
            PermanentStorage::UndefGlobalName("isScreensaverEnabled");
        for (const char* name : headfixture::FACE_PICTURES)
            AddPicture(name, 8, 8, 0xFFFFFFFFu);
        for (const char* name : headfixture::BUTTON_PICTURES)
            AddPicture(name, 20, 20, 0xFF0000FFu);
        AddPicture("panel", PANEL_WIDTH, PANEL_HEIGHT, PANEL_COLOUR);
        AddPicture("panel_small", PANEL_WIDTH, PANEL_HEIGHT, PANEL_COLOUR);
        AddSpeech("HeadGreeting", "headHello",
                  "<lips number='1' time='0.5'/><lips number='2' time='0.25' eyebrow='1'/>"
                  "<rest number='0' time='0.5'/>");
        AddSpeech("HeadBye", "headBye", "<lips number='2' time='0.5'/><lips number='1' time='0.5'/>");
        AddTemplate("ScreensaverCheckboxTemplate", headfixture::CHECK_BOX_XML);
        answers = std::make_unique<RecordingReceiver>("Answers", heard);
        Random::Srand(SEED);
    }

    void TearDown() override
    {
        answers.reset();
        for (const std::string& name : templates)
            TemplateLib::UnregisterTemplate(name);
        GameWidgetTest::TearDown();
    }

    // A template of the name, in place of one the test registered before.
    void AddTemplate(const std::string& name, const std::string& xml)
    {
        if (TemplateLib::IsTemplateRegistered(name))
            TemplateLib::UnregisterTemplate(name);
        else
            templates.push_back(name);
        TemplateLib::RegisterTemplate(name, ParseElement(xml));
    }

    void AddSpeech(const std::string& name, const std::string& stringId, const std::string& lips)
    {
        AddTemplate(name, headfixture::SpeechXml(stringId, lips));
    }

    static std::string HeadXml() { return headfixture::HeadXml(); }

    ObjectSmartPointer<HeadControl> MakeHead(const std::string& xml = HeadXml())
    {
        ObjectSmartPointer<Control> control = Build(xml);
        EXPECT_TRUE(control.IsKindOf<HeadControl>());
        return control.DynamicCast<HeadControl>();
    }

    // The registered name of a picture, "" for none.
    std::string NameOf(const UsingPointer<Texture>& picture) const
    {
        for (const auto& entry : registered)
            if (ObjectWeakPointer<Texture>(entry.second).GetLinkInfo() == picture.GetPointer().GetLinkInfo())
                return entry.first;
        return "";
    }

    static void Run(const ObjectSmartPointer<HeadControl>& head, float seconds)
    {
        for (float t = 0; t < seconds; t += FRAME)
            head->Update(FRAME);
    }

    // A pointer move to the scene point, as the root container sends it.
    static void MoveMouse(const ObjectSmartPointer<HeadControl>& head, int x, int y)
    {
        ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(x, y, false));
        head->OnMouseMove(e);
    }

    std::vector<std::string> templates;
    Lines heard;
    std::unique_ptr<RecordingReceiver> answers;
};
