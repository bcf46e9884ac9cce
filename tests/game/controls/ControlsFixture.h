#pragma once
#include "game/app/RecordingReceiver.h"
#include "game/app/resources/ResourceManager.h"
#include "game/controls/containers/CommonControls.h"
#include "game/gui/GuiFixture.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/SizedTexture.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <string>
#include <vector>

// The lines of the probe log that hold the text, in order.
inline Lines ProbeLinesWith(const std::string& what)
{
    Lines seen;
    for (const std::string& line : ProbeLog())
        if (line.find(what) != std::string::npos)
            seen.push_back(line);
    return seen;
}

// A control with state: it counts its updates and shows the count when drawn
// ("count n at x,y", with its screen position); its end is written down as
// "gone n".
class Counter : public ProbeControl {
public:
    using ProbeControl::ProbeControl;
    ~Counter() noexcept(false) override { ProbeLog().push_back("gone " + std::to_string(_updates)); }
    void Update(float) override { ++_updates; }
    void Draw() override
    {
        Point at = GetScreenPos();
        ProbeLog().push_back("count " + std::to_string(_updates) + " at " + std::to_string(at.x) + "," +
                             std::to_string(at.y));
    }

private:
    int _updates = 0;
};

// A loaded empty store (screensaver mode off) with an active player, the common controls in the
// factory with the probe, and templates and pictures registered for one test.
class ControlsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetGlobalBool("temp:ScreensaverMode", false);
        PermanentStorage::CreatePlayer("Tester");
        PermanentStorage::SetActivePlayer("Tester");
        RegisterProbe();
        RegisterCommonControls();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        if (!table.Has("Counter"))
            table.Add("Counter", &MakeControl<Counter>);
        ProbeLog().clear();
    }

    void TearDown() override
    {
        for (const std::string& name : _templates)
            TemplateLib::UnregisterTemplate(name);
        StoreTest::TearDown();
    }

    void AddTemplate(const std::string& name, const std::string& xml)
    {
        TemplateLib::RegisterTemplate(name, ParseElement(xml));
        _templates.push_back(name);
    }

    void AddPicture(const std::string& id, int width, int height)
    {
        ObjectSmartPointer<Texture> picture(new SizedTexture(width, height));
        _pictures.push_back(picture);
        GetResourceManager().RegisterTexturePath(id, picture);
    }

    // A control built through the whole factory chain, with no parent.
    ObjectSmartPointer<Control> Build(const std::string& xml)
    {
        return CreateControl(ObjectWeakPointer<Control>(), ParseElement(xml));
    }

    template <class T>
    ObjectSmartPointer<T> BuildAs(const std::string& xml)
    {
        ObjectSmartPointer<Control> control = Build(xml);
        EXPECT_TRUE(control.IsKindOf<T>()) << xml;
        return control.DynamicCast<T>();
    }

private:
    std::vector<std::string> _templates;
    std::vector<ObjectSmartPointer<Texture>> _pictures;
};
