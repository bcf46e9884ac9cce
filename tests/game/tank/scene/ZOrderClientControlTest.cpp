#include "game/tank/TestClient.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

ObjectSmartPointer<TestClient> MakeClient(const std::string& attributes)
{
    ObjectSmartPointer<XmlDocumentRead> document = ReadText("<TestClient " + attributes + "/>");
    return ObjectSmartPointer<TestClient>(
        new TestClient(ObjectWeakPointer<Control>(), ObjectWeakPointer<XmlElement>(document->GetRootElement())));
}

} // namespace

TEST(ZOrderClientControlTest, FogRisesWithDepthBetweenTheTableHeights)
{
    ObjectSmartPointer<TestClient> client = MakeClient("");
    struct Case {
        int y;
        float fog;
    };
    const Case cases[] = {
        {-1000, 0.0f},
        {10, 0.0f},
        {59, 0.0f},
        {60, 0.0f},
        {133, 0.15f * 73 / 147},
        {206, 0.15f * 146 / 147},
        {207, 0.15f},
        {250, 0.15f + 0.325f * 43 / 91},
        {298, 0.475f},
        {400, 0.475f},
        {100000, 0.475f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(client->GetFogRate(c.y), c.fog, 1e-6f) << c.y;
}

TEST(ZOrderClientControlTest, AFixedRateOrTheFogFlagOverrideTheTable)
{
    ObjectSmartPointer<TestClient> client = MakeClient("");
    // A floor item without fog never fogs; the fish's form ignores the flag.
    EXPECT_EQ(client->GetFloorFogRate(400), 0.0f);
    EXPECT_NEAR(client->GetFogRate(400), 0.475f, 1e-6f);
    client->SetFogged(true);
    EXPECT_NEAR(client->GetFloorFogRate(400), 0.475f, 1e-6f);

    client->SetFixedFogRate(0);
    for (int y : {-5, 60, 133, 400})
        EXPECT_EQ(client->GetFogRate(y), 0.0f) << y;
    client->SetFixedFogRate(0.3f);
    EXPECT_EQ(client->GetFloorFogRate(60), 0.3f);
    client->SetFixedFogRate(-1);
    EXPECT_NEAR(client->GetFogRate(207), 0.15f, 1e-6f);
}

TEST(ZOrderClientControlTest, FogAmountsBecomeDepthsInsideTheProjection)
{
    // The 2D projection maps z -1000..1000 to depth 0..1, which is the fog amount.
    for (float fog : {0.0f, 0.15f, 0.475f, 1.0f}) {
        float z = ZOrderClientControl::FogToDepthZ(fog);
        EXPECT_GT(z, -1000.0f);
        EXPECT_LT(z, 1000.0f);
        EXPECT_NEAR((z + 1000.0f) / 2000.0f, fog, 1e-4f) << fog;
    }
}

TEST(ZOrderClientControlTest, TheVolumeIsTheRectangleAroundTheMiddle)
{
    ObjectSmartPointer<TestClient> client = MakeClient(R"(left="100.7" top="50.2" width="41" height="20")");
    ZOrderClientControl::VolumeList volumes;
    volumes.push_back(std::make_shared<VolumeObject>(Vector3(1, 2, 3), 4, 5));
    client->CreateVolumeObject(volumes);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes.back()->GetRect(), Rect(80, 50, 41, 20));
    EXPECT_EQ(volumes.back()->GetKind(), VolumeObject::CLIENT_KIND);
}

TEST(ZOrderClientControlTest, TheContractDefaults)
{
    ObjectSmartPointer<TestClient> client = MakeClient("");
    EXPECT_EQ(client->ZOrderClientControl::GetTemplateName(), "");
    EXPECT_FALSE(client->JoinGroupPath(GroupPath(1), 0, "group"));
    EXPECT_FALSE(client->IsMouseOver());
}

} // namespace CZ_TEST_FILE
