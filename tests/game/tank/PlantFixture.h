#pragma once
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Random.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/SizedTexture.h"
#include "game/tank/plants/ExtendedWaterPlantControl.h"
#include "support/Failures.h"
#include "TankFixture.h"

#include <functional>
#include <map>
#include <string>

// A picture of a given size whose solid pixels the test chooses (x from the
// left, y from the bottom); it draws nothing.
class ShapeTexture : public SizedTexture {
public:
    using Shape = std::function<bool(int x, int y)>;

    ShapeTexture(int width, int height, Shape solid) : SizedTexture(width, height), _solid(std::move(solid)) {}

    bool IsOpaquePixel(int x, int y) override { return GetRect().Contains(x, y) && _solid(x, y); }
    bool IsTransparentPixel(int x, int y) override { return GetRect().Contains(x, y) && !_solid(x, y); }

private:
    Shape _solid;
};

inline bool Solid(int, int) { return true; }

// Plants in a tank setting, with pictures registered by id and a fixed seed.
// The effect "Bloom" ends by itself; the sample "not_allow" plays nothing.
class PlantTest : public TankSceneTest {
protected:
    static constexpr unsigned SEED = 2612;

    void SetUp() override
    {
        TankSceneTest::SetUp();
        Random::Srand(SEED);
        TempDir::Write(dir.File("plant effects.xml"), "<Effects><Effect name='Bloom'/></Effects>");
        GetEffectLibrary().LoadEffects(dir.File("plant effects.xml"));
        // The missing file is reported to a log of its own; the sample stays silent.
        TemporaryLog log;
        Sound::GetSoundSystem().LoadSample("not_allow", dir.File("none.ogg"), 1, 100, 0, 1);
    }

    void TearDown() override
    {
        _pictures.clear();
        TankSceneTest::TearDown();
    }

    void Picture(const std::string& id, int width, int height, ShapeTexture::Shape solid = Solid)
    {
        _pictures[id] = ObjectSmartPointer<ShapeTexture>(new ShapeTexture(width, height, std::move(solid)));
        GetResourceManager().RegisterTexturePath(id, ObjectWeakPointer<Texture>(_pictures[id]));
    }

    // A plant standing at (x, y) of its parent, from the attributes of its
    // element and what goes inside it besides its position.
    static ObjectSmartPointer<ExtendedWaterPlantControl> MakePlant(const std::string& inner, int x = 400, int y = 100,
                                                                   const std::string& attributes = "",
                                                                   ObjectWeakPointer<Control> parent = {})
    {
        ObjectSmartPointer<XmlElement> xml =
            ParseXml("<ExtendedWaterPlantControl " + attributes + "><position x=\"" + std::to_string(x) + "\" y=\"" +
                     std::to_string(y) + "\"/>" + inner + "</ExtendedWaterPlantControl>");
        return ObjectSmartPointer<ExtendedWaterPlantControl>(new ExtendedWaterPlantControl(parent, xml));
    }

    static void MoveMouse(const ObjectSmartPointer<ExtendedWaterPlantControl>& plant, int x, int y)
    {
        plant->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(x, y, false)));
    }

private:
    std::map<std::string, ObjectSmartPointer<ShapeTexture>> _pictures;
};
