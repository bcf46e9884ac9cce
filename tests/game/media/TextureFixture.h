#pragma once
#include "DeviceFixture.h"
#include "PictureWriters.h"
#include "support/RenderDeviceInside.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/images/GfxFileInfo.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/d3d8/Direct3DDevice8.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Texture tests: pictures written as PNG files into the test's folder,
// descriptions built in code, a finder over the textures a test registers, and
// the device's texture memory to count the device textures that live.
class TextureTest : public DeviceTest {
protected:
    using Pixel = std::function<std::uint32_t(int, int)>;

    void SetUp() override
    {
        DeviceTest::SetUp();
        GfxFileInfo().clear();
        SetTextureFinder([this](const std::string& id) {
            auto found = registered.find(id);
            if (found == registered.end()) {
                REPORT_ERROR("Texture '" + id + "' not found");
                return ObjectWeakPointer<Texture>();
            }
            return ObjectWeakPointer<Texture>(found->second);
        });
        RenderDeviceInside::Pow2Textures(device) = false;
        baseline = device.GetD3dDevice()->GetAvailableTextureMem();
    }

    void TearDown() override
    {
        registered.clear();
        SetTextureFinder(TextureFinder());
        GfxFileInfo().clear();
        RenderDeviceInside::Pow2Textures(device) = false;
        DeviceTest::TearDown();
    }

    // An RGBA PNG of the picture: pixel (x, y) counted from the bottom row, as
    // the decode buffer and the texture coordinates count.
    std::string WritePicture(const std::string& name, int width, int height, const Pixel& pixel)
    {
        pictures::PngSpec spec{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                std::uint32_t argb = pixel(x, height - 1 - row);
                spec.samples.insert(spec.samples.end(), {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF),
                                                         int(argb & 0xFF), int(argb >> 24)});
            }
        std::string path = folder.File(name);
        pictures::WritePng(path, spec);
        return path;
    }

    // A description element with the given attributes.
    static ObjectSmartPointer<XmlElement> Description(const std::map<std::string, std::string>& attributes)
    {
        ObjectSmartPointer<XmlElement> element(new XmlElement("texture"));
        for (const auto& attribute : attributes)
            element->SetAttribute(attribute.first, attribute.second);
        return element;
    }

    // Bytes of device textures made since the test began.
    long DeviceTextureBytes() const { return long(baseline) - long(device.GetD3dDevice()->GetAvailableTextureMem()); }

    std::map<std::string, ObjectSmartPointer<Texture>> registered;
    unsigned baseline = 0;
};
