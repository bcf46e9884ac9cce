#pragma once
#include "TextureFixture.h"

#include "game/core/geometry/Random.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/ParticleSystem.h"
#include "game/media/particles/ParticleTextureCache.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/win32/files/FileSystem.h"

#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

// Particle tests run in the test's folder, where the particle files name their
// pictures under textures\Particles, with a fixed seed so every draw is known.
class ParticleTest : public TextureTest {
protected:
    static constexpr float PI = 3.14159265f;
    static constexpr unsigned SEED = 12345;

    void SetUp() override
    {
        TextureTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        previousDirectory = win32::GetCurrentDirectory();
        win32::SetCurrentDirectory(folder.Folder());
        win32::CreateDirectory(folder.File("textures"));
        win32::CreateDirectory(folder.File("textures/Particles"));
        Random::Srand(SEED);
    }

    void TearDown() override
    {
        win32::SetCurrentDirectory(previousDirectory);
        TextureTest::TearDown();
    }

    // A white opaque picture in the particle folder, uploaded on first use.
    void WriteParticlePicture(const std::string& name, int width = 4, int height = 4)
    {
        WritePicture("textures/Particles/" + name, width, height, [](int, int) { return 0xFFFFFFFFu; });
    }

    // Parses the text; the document is kept for the elements taken from it.
    TiXmlElement* Parse(const std::string& text)
    {
        documents.push_back(std::make_unique<TiXmlDocument>());
        documents.back()->Parse(text.c_str());
        return documents.back()->RootElement();
    }

    // A system read from one ParticleSystem element, with a picture of its own.
    ParticleSystem Load(const std::string& attributes, const std::string& children = "",
                        const std::string& texture = "dot.png")
    {
        std::string picture = folder.File("textures/Particles/" + texture);
        if (!GetParticleTextureCache().Find("textures\\Particles\\" + texture) &&
            win32::GetFileAttributes(picture) == win32::INVALID_FILE_ATTRIBUTES)
            WriteParticlePicture(texture);
        ParticleSystem system;
        system.Load(
            Parse("<ParticleSystem texture='" + texture + "' " + attributes + ">" + children + "</ParticleSystem>"));
        return system;
    }

    static std::string Param(const std::string& name, const std::string& attributes, const std::string& keys = "")
    {
        std::string head = "<Param name='" + name + "' " + attributes;
        return keys.empty() ? head + "/>" : head + "><spline>" + keys + "</spline></Param>";
    }

    // A library effect of that name: one still white particle, 20 units wide,
    // that lives for 100 seconds, drawn with the particle picture "white.png"
    // (WriteParticlePicture). Names stay in the library for the run.
    void LoadStillEffect(const std::string& name)
    {
        static std::set<std::string> loaded;
        if (!loaded.insert(name).second)
            return;
        std::string file = name + ".xml";
        TempDir::Write(folder.File(file),
                       "<Effects><Effect name='" + name +
                           "'><ParticleSystem texture='white.png' numOfParticles='1' lifeInitial='100' "
                           "additive='false'>" +
                           Param("size", "initial='10'") + Param("red", "initial='255'") +
                           Param("green", "initial='255'") + Param("blue", "initial='255'") +
                           Param("alpha", "initial='255'") + "</ParticleSystem></Effect></Effects>");
        GetEffectLibrary().LoadEffects(file);
    }

    static int Born(const ParticleSystem& system)
    {
        int born = 0;
        for (const Particle& particle : system.Particles())
            born += particle.age >= 0 ? 1 : 0;
        return born;
    }

    static int Alive(const ParticleSystem& system)
    {
        int alive = 0;
        for (const Particle& particle : system.Particles())
            alive += particle.alive ? 1 : 0;
        return alive;
    }

    std::string previousDirectory;
    std::vector<std::unique_ptr<TiXmlDocument>> documents;
};
