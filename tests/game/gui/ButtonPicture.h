#pragma once
#include "game/app/resources/ResourceManager.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/media/SizedTexture.h"
#include "game/media/render/RenderDevice.h"
#include "support/RenderDeviceInside.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A picture for the button tests, opaque inside one rectangle of its own
// coordinates. Drawing writes "name x,y alpha" (where, in the caller's
// coordinates, and the render device's alpha then, to two places).
class ButtonPicture : public SizedTexture {
public:
    ButtonPicture(const std::string& name, int width, int height, const Rect& opaque)
        : SizedTexture(width, height), _name(name), _opaque(opaque)
    {
    }

    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }

    // Registered with the program's resource manager for the whole test
    // program; a name keeps its first shape. It is registered again on every
    // call: a test that ran the program emptied the manager at its shutdown.
    static void Register(const std::string& name, int width, int height, const Rect& opaque)
    {
        static std::map<std::string, ObjectSmartPointer<ButtonPicture>> held;
        if (held.count(name) == 0)
            held[name] = ObjectSmartPointer<ButtonPicture>(new ButtonPicture(name, width, height, opaque));
        GetResourceManager().RegisterTexturePath(name, ObjectWeakPointer<Texture>(held[name]));
    }
    static void Register(const std::string& name, int width, int height)
    {
        Register(name, width, height, Rect(0, 0, width, height));
    }

    static std::string Alpha()
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", double(RenderDeviceInside::AlphaStack(GetRenderDevice()).back()));
        return text;
    }

    void Draw(int x, int y) override
    {
        Log().push_back(_name + " " + std::to_string(x) + "," + std::to_string(y) + " " + Alpha());
    }
    void DrawRectF(float xStart, float xEnd, float yStart, float yEnd, const TextureWindow&) override
    {
        char text[96];
        std::snprintf(text, sizeof text, " %g..%g,%g..%g", double(xStart), double(xEnd), double(yStart), double(yEnd));
        Log().push_back(_name + text);
    }
    bool IsOpaquePixel(int x, int y) override { return _opaque.Contains(x, y); }

private:
    std::string _name;
    Rect _opaque;
};
