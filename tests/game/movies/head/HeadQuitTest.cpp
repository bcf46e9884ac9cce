#include "HeadFixture.h"
#include "game/app/AppFixture.h"
#include "game/media/SizedTexture.h"

#include <memory>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The running program with a talking head in it: the head's answer to the
// second "bye user " is the program's own way out.
class HeadQuitTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        // The drawing tests of this program keep their store loaded; the program loads its own.
        PermanentStorage::Unload();
        ApplicationTest::SetUp();
        Start(false);
        RegisterMovieControls();
        RegisterProbe();
        AddMovieBoxFont();
        headfixture::LoadStrings();
        for (const char* name : headfixture::FACE_PICTURES)
            AddPicture(name, 8, 8);
        for (const char* name : headfixture::BUTTON_PICTURES)
            AddPicture(name, 20, 20);
        AddPicture("panel", 120, 60);
        AddPicture("panel_small", 120, 60);
        AddTemplate("HeadGreeting", headfixture::SpeechXml("headHello", "<lips number='1' time='0.5'/>"));
        AddTemplate("HeadBye", headfixture::SpeechXml("headBye", "<lips number='2' time='0.5'/>"));
        AddTemplate("ScreensaverCheckboxTemplate", headfixture::CHECK_BOX_XML);
    }

    void TearDown() override
    {
        for (const std::string& name : templates)
            TemplateLib::UnregisterTemplate(name);
        ApplicationTest::TearDown();
    }

    void AddPicture(const std::string& name, int width, int height)
    {
        pictures.push_back(ObjectSmartPointer<Texture>(new SizedTexture(width, height)));
        GetResourceManager().RegisterTexturePath(name, pictures.back());
    }

    void AddTemplate(const std::string& name, const std::string& xml)
    {
        TemplateLib::RegisterTemplate(name, ParseElement(xml));
        templates.push_back(name);
    }

    std::vector<ObjectSmartPointer<Texture>> pictures;
    std::vector<std::string> templates;
};

} // namespace

// The question asked again after "clear" is a new question, not the answer.
TEST_F(HeadQuitTest, OnlyTheSecondByeUserOfAQuestionEndsTheProgram)
{
    ObjectSmartPointer<Control> control =
        CreateControl(ObjectWeakPointer<Control>(), ParseElement(headfixture::HeadXml()));
    ObjectSmartPointer<HeadControl> head = control.DynamicCast<HeadControl>();
    ASSERT_TRUE(head != NULL);

    MessageServer::SendMessage("Head", "bye user ");
    EXPECT_TRUE(head->IsByeActive());
    EXPECT_TRUE(app->IsRunning());
    MessageServer::SendMessage("Head", "clear");
    head->Update(0.1f);
    EXPECT_FALSE(head->IsByeActive());
    MessageServer::SendMessage("Head", "bye user ");
    head->Update(0.1f);
    EXPECT_TRUE(app->IsRunning());

    MessageServer::SendMessage("Head", "bye user again");
    EXPECT_FALSE(app->IsRunning());
}

} // namespace CZ_TEST_FILE
