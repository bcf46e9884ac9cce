#include "game/hiddenobject/levels/LevelFixture.h"

#include "game/app/AppFixture.h"
#include "game/app/frame/IGuiFrame.h"
#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

ObjectSmartPointer<XmlElement> ReceiverElement(const std::string& name)
{
    ObjectSmartPointer<XmlElement> element(new XmlElement("receiver"));
    ObjectSmartPointer<XmlElement> receiver(new XmlElement("messageReceiver"));
    receiver->SetAttribute("name", name);
    element->AddChildNode(receiver);
    return element;
}

// Writes down every message with whether the level's upload had ended then.
class Probe : public MessageReceiver {
public:
    explicit Probe(std::vector<std::string>& heard) : MessageReceiver(ReceiverElement("Probe")), _heard(heard) {}
    void ReceiveMessage(const std::string& message) override
    {
        bool ended = PermanentStorage::GetLocalFloat("Load level progress") == 1.0f;
        _heard.push_back(message + (ended ? " after the upload" : " during the upload"));
    }

private:
    std::vector<std::string>& _heard;
};

// The GUI as the frame drives it, as the root container behaves: each entry
// delivers what was posted. In the first frame drawn while a level uploads it
// posts to the probe, and the player clicks: the click comes the way the
// window procedure hands it on.
class UploadingGui : public IGuiFrame {
public:
    IWindowInput& GetWindowInput() override { return *journal; }
    void SetCursor(ObjectWeakPointer<Cursor>) override {}
    void Update(float) override
    {
        if (GetLevelResourceManager().IsUploaded()) {
            if (!acted) {
                acted = true;
                MessageServer::SendMessage("post:Probe", "posted");
                IWindowInput* target = Core::appInstance->GetInputTarget();
                target->OnMouseMove(400, 300);
                target->OnLeftButtonDown();
                target->OnLeftButtonUp();
            }
        }
        MessageServer::ProcessPostedMessages();
    }
    void Draw() override { MessageServer::ProcessPostedMessages(); }
    FPoint GetMousePosition() override { return FPoint(); }
    void ReleaseTree() override {}
    void ReleaseCaches() override {}

    IWindowInput* journal = nullptr;
    bool acted = false;
};

class UploadPumpTest : public ApplicationTest {
public:
    ~UploadPumpTest() noexcept override {}

protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        CopyLevels(folder);
        gui.journal = &input;
    }
    void TearDown() override
    {
        probe = ObjectSmartPointer<Probe>();
        locations = ObjectSmartPointer<Locations>();
        Locations::ForgetConstructionsForTest();
        GetLevelResourceManager().ForgetLevels();
        ApplicationTest::TearDown();
        SetGuiFrame(nullptr);
    }

    UploadingGui gui;
    ObjectSmartPointer<Locations> locations;
    ObjectSmartPointer<Probe> probe;
};

} // namespace

TEST_F(UploadPumpTest, WhatArrivesWhileAnUploadPumpsFramesIsHandledOnceAfterIt)
{
    // The GUI comes after the start, which would otherwise show the splash screens.
    Start(false);
    SetGuiFrame(&gui);
    HandleWaitingMessages();
    locations = MakeLocations("levels/Levels.xml");
    std::vector<std::string> heard;
    probe = ObjectSmartPointer<Probe>(new Probe(heard));
    PermanentStorage::SetLocalFloat("Load level progress", 0);

    // As the level script does on "Load level start", from a posted message.
    MessageServer::SendMessage("post:Locations", "Upload");
    MessageServer::ProcessPostedMessages();

    EXPECT_TRUE(gui.acted) << "no frame was drawn during the upload";
    EXPECT_EQ(heard, (std::vector<std::string>{"posted after the upload"}));
    EXPECT_TRUE(input.calls.empty()) << "input reached the GUI inside the upload";

    for (int i = 0; i < 5; ++i) {
        now += MILLISECOND;
        app->Step(false);
    }
    EXPECT_EQ(input.calls, (std::vector<std::string>{"move 400 300", "left down", "left up"}));
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace CZ_TEST_FILE
