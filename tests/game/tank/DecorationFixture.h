#pragma once
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/geometry/Random.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/tree/Control.h"
#include "game/media/TextureFixture.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/tank/scene/TankControls.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The menu decorations built from their elements through the control factory
// and drawn offscreen. Pictures are registered in the resource manager by id;
// the animation "light" has three 16x16 frames, frame k with its left half
// LightLeft(k) and its right half LightRight(k), repeating across.
class DecorationTest : public TextureTest {
protected:
    static constexpr unsigned SEED = 4242;
    static constexpr int LIGHT_FRAMES = 3;
    static constexpr int LIGHT_SIZE = 16;
    static constexpr std::uint32_t BLACK = 0x000000u;
    // The file the elements are said to come from, as a screen loader names it.
    static constexpr const char* SCREEN_FILE = "screens\\Menu.xml";

    static std::uint32_t LightLeft(int k) { return 0x300000u * std::uint32_t(k + 1) + 0x000010u; }
    static std::uint32_t LightRight(int k) { return 0x003000u * std::uint32_t(k + 1) + 0x000010u; }

    void SetUp() override
    {
        TextureTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        RegisterTankControls();
        LoadLight();
        Random::Srand(SEED);
    }

    void TearDown() override
    {
        // The pictures registered by name die with the test; their names must
        // not stay behind for a later test's resources of the same name.
        GetResourceManager().Clear();
        TextureTest::TearDown();
    }

    // An opaque picture of one colour (0xRRGGBB), or of the given pixels,
    // known to the resource manager by its id.
    void Solid(const std::string& id, int width, int height, std::uint32_t rgb)
    {
        Painted(id, width, height, [rgb](int, int) { return 0xFF000000u | rgb; });
    }
    void Painted(const std::string& id, int width, int height, const Pixel& pixel)
    {
        std::string path = WritePicture(id + ".png", width, height, pixel);
        registered[id] = TextureFactory(
            Description({{"path", path}, {"upload", "refcount"}, {"storage", "disk-preload"}, {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath(id, registered[id]);
    }

    // The control an element describes, read as a screen file would be.
    static ObjectSmartPointer<Control> Build(const std::string& text)
    {
        FailureContext context(SCREEN_FILE);
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(text.data(), text.data() + text.size()));
        ObjectSmartPointer<XmlElement> element(document->GetRootElement());
        return CreateControl(ObjectWeakPointer<Control>(), element);
    }

    template <class Kind>
    static ObjectSmartPointer<Kind> BuildAs(const std::string& text)
    {
        ObjectSmartPointer<Control> control = Build(text);
        EXPECT_TRUE(control.IsKindOf<Kind>()) << text;
        return control.DynamicCast<Kind>();
    }

    // The whole report of a build that must fail.
    static std::string BuildFailure(const std::string& text)
    {
        return FailureText([&] { Build(text); });
    }

    // A frame: the background (0xRRGGBB over the whole scene, unless black),
    // then the control.
    Frame DrawFrame(const ObjectSmartPointer<Control>& control, std::uint32_t background = BLACK)
    {
        StartFrame();
        if (background != BLACK) {
            device.EnableTexture(false);
            device.PushColor(Color((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
            device.DrawRect(0, 0, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT);
            device.PopColor();
            device.EnableTexture(true);
        }
        control->Draw();
        EXPECT_EQ(device.GetBlendMode(), RenderDevice::BLEND_NORMAL);
        return FinishFrame();
    }

private:
    // The pictures are written once per program; the animation is loaded again
    // whenever it is missing, as other tests clear the resource manager.
    static void LoadLight()
    {
        ResourceManager& resources = GetResourceManager();
        if (resources.HasAnimation("light"))
            return;
        static TempDir lightFolder;
        static bool written = false;
        if (!written) {
            written = true;
            WriteLightFrames(lightFolder);
        }
        ResourceBuilders* previous = resources.GetBuilders();
        static MediaResourceBuilders media;
        resources.SetBuilders(&media);
        std::string text = "<Resources><Animations><TextureSetAnimation id='light' start='0' step='1' count='" +
                           std::to_string(LIGHT_FRAMES) + "'><texture path='" + lightFolder.File("light[frameId].png") +
                           "' address='repeat' upload='refcount' storage='disk-preload' filter='point'/>"
                           "</TextureSetAnimation></Animations></Resources>";
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(text.data(), text.data() + text.size()));
        resources.LoadResources(ObjectSmartPointer<XmlElement>(document->GetRootElement()));
        resources.SetBuilders(previous);
    }

    static void WriteLightFrames(const TempDir& lightFolder)
    {
        for (int k = 0; k < LIGHT_FRAMES; ++k) {
            pictures::PngSpec spec{LIGHT_SIZE, LIGHT_SIZE, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
            for (int y = 0; y < LIGHT_SIZE; ++y)
                for (int x = 0; x < LIGHT_SIZE; ++x) {
                    std::uint32_t rgb = x < LIGHT_SIZE / 2 ? LightLeft(k) : LightRight(k);
                    spec.samples.insert(spec.samples.end(),
                                        {int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), 255});
                }
            pictures::WritePng(lightFolder.File("light" + std::to_string(k) + ".png"), spec);
        }
    }
};
