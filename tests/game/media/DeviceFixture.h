#pragma once
#include "game/core/files/DataFolder.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/OldTexture.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/d3d8/DeviceTestHooks.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/win32/window/SystemWindow.h"
#include "support/Failures.h"
#include "support/FrameReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

// One window for the test program and the one render device created for it in
// a window. Every test starts windowed, with balanced stacks and a fresh log.
class DeviceTest : public ::testing::Test {
protected:
    static win32::SystemWindow& Window()
    {
        static win32::SystemWindow* window = [] {
            auto* made = new win32::SystemWindow();
            made->Create("test", false);
            return made;
        }();
        return *window;
    }

    void SetUp() override
    {
        // What the shared device logs while it is made ready stays out of the test's log.
        static TempDir setUpFolder;
        SetDataFolderPath(setUpFolder.Folder());
        // The device reads a stored switch: the store is there before it, as in the program.
        if (!PermanentStorage::IsLoaded()) {
            TempDir::Write(setUpFolder.File("Storage.xml"), "<Storage><Globals/></Storage>");
            PermanentStorage::Load();
        }
        d3d8::testhooks::ClearOverrides();
        win32::OverrideDisplayResolution(0, 0);
        ASSERT_NO_FATAL_FAILURE(OpenDevice());
        SetDataFolderPath(folder.Folder());
    }

public:
    // The shared window with the render device made for it, windowed; also
    // for fixtures of their own that draw. The store must be loaded.
    static void OpenDevice()
    {
        ASSERT_TRUE(Window().IsCreated()) << Window().GetLastError();
        RenderDevice& device = GetRenderDevice();
        if (!device.IsDeviceCreated())
            device.CreateDevice(Window().GetHandle(), false);
        ASSERT_NE(device.GetD3dDevice(), nullptr);
        device.SetWindowed(true);
    }

protected:
    void TearDown() override
    {
        d3d8::testhooks::ClearOverrides();
        win32::OverrideDisplayResolution(0, 0);
        SetDataFolderPath("");
    }

    // A frame in 2D mode with normal blending and no texture bound.
    void StartFrame()
    {
        device.GetD3dDevice()->SetTexture(0, nullptr);
        device.BeginFrame();
        device.Begin2D();
        device.SetAlphaBlending(true);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    }

    // Ends the 2D mode, reads the picture and presents it.
    Frame FinishFrame()
    {
        device.End2D();
        Frame frame = ReadFrame(device.GetD3dDevice());
        device.EndFrame();
        return frame;
    }

    // A picture in the decode buffer, row 0 at the bottom, uploaded into the texture.
    static void Upload(OldTexture& texture, int width, int height, const std::function<std::uint32_t(int, int)>& pixel,
                       bool alpha = true)
    {
        auto* words = reinterpret_cast<std::uint32_t*>(ImageBuffer::Data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                words[y * width + x] = pixel(x, y);
        texture.GetImage().width = width;
        texture.GetImage().height = height;
        texture.GetImage().components = 4;
        texture.GetImage().alphaChannel = alpha;
        GetRenderDevice().CreateTexture(&texture);
    }

    std::string LogText() const { return TempDir::Read(folder.File("log.htm")); }

    TempDir folder;
    RenderDevice& device = GetRenderDevice();
};
