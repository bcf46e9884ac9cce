#pragma once
#include "game/app/resources/ResourceManager.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/tree/Control.h"
#include "game/media/ParticleFixture.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/EffectObserver.h"
#include "game/widgets/GameWidgets.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

// Widget tests draw offscreen into the test device. The resource manager knows
// a white "bubble", the device a font "money23" whose "A" and "B" are white
// boxes, and the effect library the still effects the test loads.
class WidgetTest : public ParticleTest {
protected:
    static constexpr std::uint32_t WHITE = 0xFFFFFFu;
    static constexpr std::uint32_t BLACK = 0x000000u;
    // The font's "AB": "A" covers x 2..12, "B" 16..24 of its 24 units, both
    // 16 high from the baseline box's bottom.
    static constexpr int FONT_HEIGHT = 16;
    static constexpr int AB_WIDTH = 24;

    void SetUp() override
    {
        ParticleTest::SetUp();
        RegisterGameWidgets();
        WritePicture("bubble.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
        registered["bubble"] = TextureFactory(
            Description({{"path", folder.File("bubble.png")}, {"upload", "always"}, {"storage", "disk-preload"}}));
        GetResourceManager().RegisterTexturePath("bubble", registered["bubble"]);
        AddMoneyFont();
        WriteParticlePicture("white.png");
    }

    void TearDown() override
    {
        // Effects left by a test go before the next one's.
        Core::GetEffectObserver().Update(0);
        ParticleTest::TearDown();
    }

    // The control the element text describes, with no parent.
    static ObjectSmartPointer<Control> Build(const std::string& text)
    {
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
        ObjectSmartPointer<XmlElement> element(document->GetRootElement());
        return CreateControl(ObjectWeakPointer<Control>(), element);
    }

    // A frame of black with the action's drawing.
    template <class Action>
    Frame DrawFrame(Action&& action)
    {
        StartFrame();
        action();
        return FinishFrame();
    }

private:
    static void AddMoneyFont()
    {
        if (GetRenderDevice().HasFont("money23"))
            return;
        static TempDir fontFolder;
        pictures::PngSpec spec{64, 64, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        spec.samples.assign(std::size_t(64) * 64 * 4, 255);
        pictures::WritePng(fontFolder.File("money23.png"), spec);
        TempDir::Write(fontFolder.File("money23.txt"),
                       "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 2\n"
                       "char = 65; A = 2; B = 10; C = 3; x = 0; y = 11; \n"
                       "char = 66; A = 0; B = 8; C = 0; x = 16; y = 11; \n");
        BitmapFont font("money23", 1, -1, fontFolder.Folder());
        GetRenderDevice().AddFont(font);
    }
};
