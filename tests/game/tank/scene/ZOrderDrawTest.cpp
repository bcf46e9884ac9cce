#include "game/storage/store/PermanentStorage.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

const char* PassName(ZOrderControl::DrawPass pass)
{
    using P = ZOrderControl::DrawPass;
    switch (pass) {
    case P::BACKGROUND_BEHIND: return "background behind";
    case P::SUNLIGHT_RAYS: return "sunlight rays";
    case P::CAUSTIC_TOP: return "caustic top";
    case P::AQUA_FILTER: return "aqua filter";
    case P::BACKGROUND_FRONT: return "background front";
    case P::CAUSTIC_BOTTOM: return "caustic bottom";
    case P::COMPRESSOR1: return "compressor 1";
    case P::COMPRESSOR2: return "compressor 2";
    case P::FEEDER: return "feeder";
    case P::THERMOREGULATOR: return "thermoregulator";
    case P::MEDIC: return "medic";
    case P::EFFECTS: return "effects";
    }
    return "?";
}

// A tank that writes down each step of its frame into the client log, with
// the state of the lamp that the background passes see.
class TracingTank : public ZOrderControl {
public:
    using ZOrderControl::ZOrderControl;

    bool lampSeen = false;
    bool lightOnSeen = false;
    float lightFadeSeen = 0;

protected:
    void DrawStep(DrawPass pass) override
    {
        ClientLog().push_back(PassName(pass));
        if (pass == DrawPass::BACKGROUND_BEHIND || pass == DrawPass::BACKGROUND_FRONT) {
            lampSeen = true;
            lightOnSeen = _lightOn;
            lightFadeSeen = _lightFade;
        }
        // The devices draw through the render device, which these tests do
        // without: the trace names them and leaves their pictures out.
        if (!IsDevicePass(pass))
            ZOrderControl::DrawStep(pass);
    }

private:
    static bool IsDevicePass(DrawPass pass)
    {
        using P = DrawPass;
        for (P device : {P::SUNLIGHT_RAYS, P::AQUA_FILTER, P::COMPRESSOR1, P::COMPRESSOR2, P::FEEDER,
                         P::THERMOREGULATOR, P::MEDIC})
            if (pass == device)
                return true;
        return false;
    }
};

// A client that asks its tank to remove it from its own update, twice, as a
// fish that finished leaving may.
class LeavingClient : public TestClient {
public:
    using TestClient::TestClient;

    void Update(float dt) override
    {
        TestClient::Update(dt);
        if (!leave)
            return;
        auto* tank = dynamic_cast<ZOrderControl*>(GetParent().operator->());
        tank->RemoveFish(ObjectWeakPointer<ZOrderClientControl>(this));
        tank->RemoveFish(ObjectWeakPointer<ZOrderClientControl>(this));
    }

    bool leave = false;
};

class ZOrderDrawTest : public TankSceneTest {
protected:
    void SetUp() override
    {
        TankSceneTest::SetUp();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        if (!table.Has("LeavingClientControl"))
            table.Add("LeavingClientControl", &MakeControl<LeavingClient>);
    }

    // A tank of fixed clients ("name kind depth" each).
    ObjectSmartPointer<TracingTank> MakeTracingTank(const Lines& clients)
    {
        std::string layout = "<defaultLayout>";
        for (const std::string& c : clients) {
            char name[32], kind[64];
            float depth = 0;
            EXPECT_EQ(std::sscanf(c.c_str(), "%31s %63s %f", name, kind, &depth), 3);
            std::string element =
                std::string(name).rfind("leaver", 0) == 0 ? "LeavingClientControl" : "TestClientControl";
            layout += "<" + element + " name=\"" + name + "\" kind=\"" + kind + "\" depth=\"" + std::to_string(depth) +
                      "\"/>";
        }
        layout += "</defaultLayout>";
        ObjectSmartPointer<XmlElement> xml = ParseXml(TankText("useStorage=\"false\"", layout));
        ObjectSmartPointer<TracingTank> tank(new TracingTank(ObjectWeakPointer<Control>(), xml));
        ClientLog().clear();
        return tank;
    }

    // The log of one frame.
    static Lines DrawFrame(const ObjectSmartPointer<TracingTank>& tank)
    {
        ClientLog().clear();
        tank->Draw();
        return ClientLog();
    }

    static ObjectSmartPointer<ZOrderClientControl> Client(const ObjectSmartPointer<TracingTank>& tank,
                                                          const std::string& name)
    {
        for (const auto& client : tank->GetClients())
            if (client.DynamicCast<TestClient>()->GetName() == name)
                return client;
        ADD_FAILURE() << "no client " << name;
        return ObjectSmartPointer<ZOrderClientControl>();
    }
};

} // namespace

TEST_F(ZOrderDrawTest, PassesInOrderWithTheClientsBackToFront)
{
    ObjectSmartPointer<TracingTank> tank =
        MakeTracingTank({"fish Fish1ControlTemplate 0.2", "plant WaterPlant 0.7", "mid Fish2ControlTemplate 0.5"});
    EXPECT_EQ(DrawFrame(tank), (Lines{"background behind", "sunlight rays", "caustic top", "background front",
                                      "caustic bottom", "compressor 1", "compressor 2", "aqua filter", "fish:draw",
                                      "mid:draw", "plant:draw", "feeder", "thermoregulator", "medic", "effects"}));
    // The scene list itself is left sorted, nearest first, for every later walk.
    EXPECT_EQ(Names(tank), (Lines{"plant", "mid", "fish"}));

    // A client that moves to the front is drawn last from the next frame on.
    Client(tank, "fish").DynamicCast<TestClient>()->SetDepth(0.9f);
    Lines frame = DrawFrame(tank);
    EXPECT_EQ(Lines(frame.begin() + 8, frame.begin() + 11), (Lines{"mid:draw", "plant:draw", "fish:draw"}));
    EXPECT_EQ(Names(tank), (Lines{"fish", "plant", "mid"}));
}

TEST_F(ZOrderDrawTest, TheAquaFilterStandsBehindTheFrontSceneryOnlyInTankThreeWhenInstalled)
{
    struct Case {
        const char* tank;
        int installed;
        bool behind;
    };
    const Case cases[] = {{"1", 0, false}, {"1", 1, false}, {"2", 1, false}, {"3", 0, false}, {"3", 1, true}};
    for (const Case& c : cases) {
        PermanentStorage::SetLocalString("Current Tank", c.tank);
        PermanentStorage::SetLocalInt(std::string(c.tank) + " AquaFilter", c.installed);
        ObjectSmartPointer<TracingTank> tank = MakeTracingTank({"fish Fish1ControlTemplate 0.5"});
        Lines frame = DrawFrame(tank);
        auto at = [&frame](const char* what) { return std::find(frame.begin(), frame.end(), what) - frame.begin(); };
        EXPECT_EQ(at("aqua filter") < at("background front"), c.behind) << c.tank << " " << c.installed;
        EXPECT_LT(at("aqua filter"), at("fish:draw"));
        EXPECT_EQ(std::count(frame.begin(), frame.end(), "aqua filter"), 1);
    }
}

TEST_F(ZOrderDrawTest, TheClientInTheHandIsHiddenWhileShownAsAnIconOrSold)
{
    ObjectSmartPointer<TracingTank> tank = MakeTracingTank({"a Fish1ControlTemplate 0.2", "held WaterPlant 0.4"});
    tank->SetActiveControl(Client(tank, "held"));
    auto drawn = [&tank] {
        Lines frame = DrawFrame(tank);
        return std::count(frame.begin(), frame.end(), "held:draw") == 1;
    };
    EXPECT_TRUE(drawn());
    tank->SetIconMode(true);
    EXPECT_FALSE(drawn());
    tank->SetIconMode(false);
    tank->SetSelling(true);
    EXPECT_FALSE(drawn());
    tank->SetSelling(false);
    EXPECT_TRUE(drawn());
}

TEST_F(ZOrderDrawTest, RemovalTakesTwoCallsAndEndsTheFrameOfTheUpdate)
{
    ObjectSmartPointer<TracingTank> tank =
        MakeTracingTank({"a Fish1ControlTemplate 0.2", "b Fish1ControlTemplate 0.4", "c Fish1ControlTemplate 0.6"});
    // The first call only notes the fish: it stays for the rest of the frame.
    tank->RemoveFish(Client(tank, "b"));
    EXPECT_EQ(Names(tank), (Lines{"a", "b", "c"}));
    ClientLog().clear();
    tank->Update(0.02f);
    // Every client was updated, the waiting fish too, and then it went.
    EXPECT_EQ(ClientLog(), (Lines{"a:update", "b:update", "c:update"}));
    EXPECT_EQ(Names(tank), (Lines{"a", "c"}));
    // Selling is what takes a fish out of its kind; the count waits for the next layout read.
    EXPECT_EQ(tank->GetFishMap().at("Fish1").size(), 3u);
    EXPECT_EQ(tank->GetFishCount(), 3);

    // Two fish that finish leaving in one frame both go.
    tank->RemoveFish(Client(tank, "a"));
    tank->RemoveFish(Client(tank, "c"));
    tank->Update(0.02f);
    EXPECT_TRUE(Names(tank).empty());
}

TEST_F(ZOrderDrawTest, FishLeavingFromTheirOwnUpdateGoAfterTheWalk)
{
    ObjectSmartPointer<TracingTank> tank = MakeTracingTank(
        {"leaver1 Fish1ControlTemplate 0.9", "stay Fish1ControlTemplate 0.5", "leaver2 Fish1ControlTemplate 0.1"});
    Client(tank, "leaver1").DynamicCast<LeavingClient>()->leave = true;
    Client(tank, "leaver2").DynamicCast<LeavingClient>()->leave = true;
    ClientLog().clear();
    tank->Update(0.02f);
    // No client missed its update because another left before it.
    EXPECT_EQ(ClientLog(), (Lines{"leaver1:update", "stay:update", "leaver2:update"}));
    EXPECT_EQ(Names(tank), (Lines{"stay"}));
}

TEST_F(ZOrderDrawTest, TheLampFlickersOnAfterInstallation)
{
    ObjectSmartPointer<TracingTank> tank = MakeTracingTank({});
    const float dt = 0.05f;
    tank->Update(dt);
    DrawFrame(tank);
    EXPECT_FALSE(tank->lightOnSeen);
    EXPECT_FALSE(tank->HasLightFlare());

    // Bought: the flare waits 0.55 s, flares 0.3 s, and is dropped.
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    std::vector<std::pair<bool, float>> seen;
    for (int frame = 1; frame <= 22; ++frame) {
        tank->Update(dt);
        DrawFrame(tank);
        seen.emplace_back(tank->lightOnSeen, tank->lightFadeSeen);
        EXPECT_TRUE(tank->IsLightOn()) << frame;
    }
    const float elapsed[] = {0.05f, 0.25f, 0.5f};
    for (float t : elapsed) {
        std::size_t frame = std::size_t(t / dt + 0.5f) - 1;
        EXPECT_FALSE(seen[frame].first) << t;
        EXPECT_EQ(seen[frame].second, 0.0f) << t;
    }
    // Halfway through the flare (0.7 s after the purchase) the fade is half.
    EXPECT_FALSE(seen[13].first);
    EXPECT_NEAR(seen[13].second, 0.5f, 0.02f);
    for (std::size_t frame = 11; frame < 16; ++frame)
        EXPECT_LE(seen[frame - 1].second, seen[frame].second) << frame;
    // After the flare the layers are lit for good.
    EXPECT_FALSE(tank->HasLightFlare());
    EXPECT_TRUE(seen.back().first);
    EXPECT_EQ(seen.back().second, 0.0f);
}

TEST_F(ZOrderDrawTest, ALampInstalledBeforeTheTankOpensIsLitAtOnce)
{
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    ObjectSmartPointer<TracingTank> tank = MakeTracingTank({});
    tank->Update(0.05f);
    DrawFrame(tank);
    EXPECT_FALSE(tank->HasLightFlare());
    EXPECT_TRUE(tank->lightOnSeen);
    EXPECT_EQ(tank->lightFadeSeen, 0.0f);
}

} // namespace CZ_TEST_FILE
