#pragma once
#include "game/controls/containers/CommonControls.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/media/DeviceFixture.h"
#include "../../gui/GuiFixture.h"

#include <string>

// A plain rectangle control at (x, y) of the given size and colour ("#RRGGBB").
inline std::string Box(int x, int y, int width, int height, const std::string& color)
{
    return "<ColorRectangleControl><position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><rectangle width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"/><color value=\"" + color + "\"/></ColorRectangleControl>";
}

// Controls of the common factory built from XML and drawn alone in a frame.
class ControlDrawingTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        RegisterCommonControls();
    }

    Frame Draw(ObjectSmartPointer<Control> control)
    {
        StartFrame();
        control->Draw();
        return FinishFrame();
    }

    static ObjectSmartPointer<Control> Build(const std::string& xml)
    {
        return CreateControl(ObjectWeakPointer<Control>(), ParseElement(xml));
    }
};
