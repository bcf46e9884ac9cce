#include "game/app/LuaFixture.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/ParticleTextureCache.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

// Scripts load the effect files into the program's effect library.
class ParticleScriptTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        // A picture already in the cache: the systems need no device to load.
        GetParticleTextureCache().Get("textures\\Particles\\luaDot.png")->GetImage().width = 4;
    }
};

TEST_F(ParticleScriptTest, ScriptsLoadSystemsThenEffectsThatReferToThem)
{
    TempDir::Write(dir.File("fx.xml"),
                   "<Effects><ParticleSystem name='luaSparks' texture='luaDot.png' numOfParticles='3'/>"
                   "<Effect name='luaBurst'><ParticleSystem name='luaSparks' needStartDeadCounter='true'/></Effect>"
                   "</Effects>");
    ScriptMap::RunString("LoadParticles('" + dir.File("fx.xml") + "') LoadEffects('" + dir.File("fx.xml") + "')");
    EXPECT_EQ(GetEffectLibrary().GetSystem("luaSparks").Particles().size(), 3u);
    ASSERT_EQ(GetEffectLibrary().GetEffect("luaBurst").Systems().size(), 1u);
    EXPECT_TRUE(GetEffectLibrary().IsEffectFinite("luaBurst"));
    EXPECT_TRUE(LuaTrue("Effect ~= nil"));
}

} // namespace CZ_TEST_FILE
