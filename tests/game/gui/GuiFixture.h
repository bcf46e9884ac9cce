#pragma once
#include "game/app/FakeResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/gui/tree/SafeControl.h"
#include "game/storage/StoreTestSupport.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "support/XmlTree.h"

#include <cstdlib>
#include <string>
#include <vector>

// What the probes saw, in order: "name:what".
inline std::vector<std::string>& ProbeLog()
{
    static std::vector<std::string> log;
    return log;
}

// A control with an area ("area" x, y, width, height, in its own coordinates)
// that writes down every step the input gives it. "cursor"="true" asks for
// the active cursor while the mouse is over it; "keys"="true" takes every key.
class ProbeControl : public SafeControl {
public:
    ProbeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : SafeControl(parent, xe), _name(xe->GetStringAttributeOrDef("name", "probe")),
          _wantsCursor(xe->GetBoolAttributeOrDef("cursor", false)), _takesKeys(xe->GetBoolAttributeOrDef("keys", false))
    {
        ObjectWeakPointer<XmlElement> area = xe->GetFirstChildElement("area");
        if (area != NULL)
            _area = area->GetRect();
    }

    bool IsMouseIn() override
    {
        Point p = GetLastMousePos() - GetScreenPos();
        return _area.width > 0 && _area.Contains(p.x, p.y);
    }
    bool OnCapturedMouseDown() override { return Log("down"); }
    void OnCapturedMouseUp() override { Log(IsPressed() ? "up pressed" : "up"); }
    void OnRightButtonDown() override { Log("right"); }
    void OnMouseWheel(int step) override { Log(step > 0 ? "wheel +1" : "wheel -1"); }
    // Only over itself, as buttons do.
    bool WantsActiveCursor() override { return _wantsCursor && IsMouseInNow(); }
    void OnMouseLeave() override { Log("leave"); }
    bool OnKeyDown(int key) override
    {
        Log("key " + std::to_string(key));
        return _takesKeys;
    }
    void Draw() override { Log("draw"); }
    void Update(float dt) override { Log("update " + std::to_string(dt)); }

    bool IsCaptured() const { return IsMouseCapturedByThis(); }

private:
    bool Log(const std::string& what)
    {
        ProbeLog().push_back(_name + ":" + what);
        return false;
    }

    std::string _name;
    bool _wantsCursor;
    bool _takesKeys;
    Rect _area;
};

// The probe is a class of the test program's own, entered in the last link.
inline void RegisterProbe()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    if (!table.Has("ProbeControl"))
        table.Add("ProbeControl", &MakeControl<ProbeControl>);
}

inline ObjectSmartPointer<XmlElement> ParseElement(const std::string& text)
{
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
    return ObjectSmartPointer<XmlElement>(document->GetRootElement());
}

// A root container over the tree the text describes (a "ControlContainer"
// element around one control).
inline ObjectSmartPointer<ControlContainer> MakeContainer(const std::string& text)
{
    RegisterProbe();
    ProbeLog().clear();
    ObjectSmartPointer<XmlElement> xml = ParseElement(text);
    return ObjectSmartPointer<ControlContainer>(new ControlContainer(xml));
}

// The strings and texts of the test workbook in the program's resource
// manager, which template names fall back to; once per test program. Nothing
// may ask for a string before a workbook is loaded, and reading one needs a
// loaded store.
inline void LoadTestWorkbook()
{
    // Loaded again when a test that ran the program emptied the manager at its shutdown.
    static FakeResourceBuilders builders;
    if (GetResourceManager().HasString("LOADING"))
        return;
    GetResourceManager().SetBuilders(&builders);
    const char* data = std::getenv("CZ_TEST_DATA");
    GetResourceManager().LoadText(std::string(data != nullptr ? data : "tests/data") + "/app/Language.xml");
}

// An empty store in English and the test workbook: what controls that read
// strings and texts need before they are built.
class WorkbookTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        LoadTestWorkbook();
    }
};
