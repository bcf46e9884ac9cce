// Apart from the drawing tests: the sound layer's names clash with the
// picture libraries' headers those include.
#include "CupFixture.h"
#include "CupSamples.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/SoundsHeard.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/progression/shop/CupRenderControl.h"
#include "game/storage/StoreTestSupport.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::vector<std::string> CUP_SAMPLES = {"star_showing", "cup_showing"};

// The main screen's form: no pictures, so nothing to draw; its variables
// are those of tank "S".
const char* const MAIN_CUP =
    "<CupRenderControl variable='ShowCupEffect'><messageReceiver name='CupOnMain'/><children/></CupRenderControl>";

class CupSoundsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        RegisterProgressionControls();
        if (!PermanentStorage::DoesPlayerExist("Tester"))
            PermanentStorage::CreatePlayer("Tester");
        PermanentStorage::SetActivePlayer("Tester");
        CupState::Reset();
        PermanentStorage::SetLocalBool("Megapokazateli_msg", true);
        for (const char* name : {"ShowCupEffect", "S cup showen effect"})
            PermanentStorage::SetLocalString(name, "None");
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(MAIN_CUP);
        control =
            CreateControl(ObjectWeakPointer<Control>(), ObjectSmartPointer<XmlElement>(document->GetRootElement()));
    }

    // What sounded in each of the steps of the award timer.
    std::vector<std::vector<std::string>> Listen(const std::vector<float>& steps)
    {
        std::vector<std::vector<std::string>> heard;
        for (float dt : steps) {
            control->Update(dt);
            heard.push_back(sounds.Heard());
        }
        return heard;
    }

    void TearDown() override
    {
        control = ObjectSmartPointer<Control>();
        StoreTest::TearDown();
    }

    SoundsHeard sounds{CUP_SAMPLES};
    // Held apart: the fixture's destructor may not throw.
    std::unique_ptr<ObjectSmartPointer<Control>> held{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& control = *held;
};

using Heard = std::vector<std::vector<std::string>>;

TEST_F(CupSoundsTest, TheStarSoundsWhenTheSilverGlowStarts)
{
    PermanentStorage::SetLocalString("S cup showen effect", "Silver");
    MessageServer::SendMessage("CupOnMain", "EffectShow");
    // 1.5 s of wait, then the flare.
    EXPECT_EQ(Listen({1.4f, 0.2f, 0.5f}), (Heard{{}, {"star_showing"}, {}}));
}

TEST_F(CupSoundsTest, TheCupSoundsWhenTheGoldAwardStarts)
{
    PermanentStorage::SetLocalString("ShowCupEffect", "Silver");
    for (const char* name : {"S FishIndicator", "S BeautyIndicator", "S ComfortIndicator"})
        PermanentStorage::SetLocalFloat(name, 2.0f);
    MessageServer::SendMessage("CupOnMain", "CheckForNewCup");
    EXPECT_EQ(PermanentStorage::GetLocalString("ShowCupEffect"), "Gold");
    EXPECT_EQ(Listen({1.4f, 0.2f, 0.5f}), (Heard{{}, {"cup_showing"}, {}}));
}

} // namespace

} // namespace CZ_TEST_FILE

// Shared with the other tests of the program (declared in their header).
void LoadCupSamples() { SoundsHeard sounds(CZ_TEST_FILE::CUP_SAMPLES); }
