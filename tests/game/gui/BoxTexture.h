#pragma once
#include "game/app/resources/ResourceManager.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/SizedTexture.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureWindow.h"

#include <map>
#include <string>
#include <vector>

// A picture of a given size that writes down where it is drawn ("name x,y"
// in its caller's coordinates) and, when asked to paint, covers its box in
// the current colour through the render device.
class BoxTexture : public SizedTexture {
public:
    BoxTexture(const std::string& name, int width, int height) : SizedTexture(width, height), _name(name) {}

    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    static bool& Paint()
    {
        static bool paint = false;
        return paint;
    }

    // Registered with the program's resource manager under its name, for the
    // whole test program; a name keeps its first size.
    static void Register(const std::string& name, int width, int height)
    {
        static std::map<std::string, ObjectSmartPointer<BoxTexture>> held;
        if (held.count(name) != 0)
            return;
        held[name] = ObjectSmartPointer<BoxTexture>(new BoxTexture(name, width, height));
        GetResourceManager().RegisterTexturePath(name, ObjectWeakPointer<Texture>(held[name]));
    }

    void DrawQuad(FPoint p1, FPoint, FPoint, FPoint p4, const TextureWindow&) override
    {
        Note("quad", p1._x, p1._y, p4._x - p1._x, p4._y - p1._y);
    }
    void DrawQuadColored(FPoint p1, Color, FPoint, Color, FPoint, Color, FPoint p4, Color,
                         const TextureWindow&) override
    {
        Note("quad", p1._x, p1._y, p4._x - p1._x, p4._y - p1._y);
    }
    void DrawAtF(float x, float y) override { Note("at", x, y, float(GetRect().width), float(GetRect().height)); }
    void Draw(int x, int y) override
    {
        Note("at", float(x), float(y), float(GetRect().width), float(GetRect().height));
    }
    bool IsOpaquePixel(int, int) override { return true; }

private:
    static std::string Number(float value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    void Note(const char* what, float x, float y, float width, float height)
    {
        Log().push_back(_name + " " + what + " " + Number(x) + "," + Number(y));
        if (!Paint())
            return;
        RenderDevice& device = GetRenderDevice();
        device.EnableTexture(false);
        device.DrawRect(int(x), int(y), int(width), int(height));
        device.EnableTexture(true);
    }

    std::string _name;
};
