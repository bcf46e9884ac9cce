#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Random.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/DeviceFixture.h"
#include "RecordingTexture.h"

#include <string>
#include <vector>

// Scenery pieces drawn on pictures that write down what they draw, with the
// random sequence started afresh.
class BackgroundSpriteTest : public DeviceTest {
protected:
    static constexpr unsigned SEED = 2024;

    void SetUp() override
    {
        DeviceTest::SetUp();
        Random::Srand(SEED);
    }

    UsingPointer<Texture> Picture(const std::string& name, int width, int height)
    {
        ObjectSmartPointer<Texture> picture(new RecordingTexture(name, width, height, drawn));
        pictures.push_back(picture);
        return UsingPointer<Texture>(picture);
    }

    // What one draw of the sprite drew.
    template <class Kind>
    std::vector<DrawnPicture> DrawOnce(const ObjectSmartPointer<Kind>& sprite)
    {
        drawn.clear();
        device.BeginFrame();
        device.Begin2D();
        sprite->Draw();
        device.End2D();
        device.EndFrame();
        return drawn;
    }

    std::vector<DrawnPicture> drawn;
    std::vector<ObjectSmartPointer<Texture>> pictures;
};
