#pragma once
#include "platform/d3d8/DeviceTestHooks.h"
#include "platform/d3d8/Direct3D8.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/win32/window/SystemWindow.h"
#include "support/FrameReader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

using namespace d3d8;

// One window and one device for the whole test program; every test starts
// from a reset device with the 2D set-up of the engine: an 800x600 scene,
// y up, pixel centres at half units.
struct LayerDevice {
    win32::SystemWindow window;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;

    static LayerDevice& Get()
    {
        static LayerDevice* shared = [] {
            auto* made = new LayerDevice();
            if (!made->window.Create("test", false))
                return made;
            made->d3d = Direct3DCreate8(D3D_SDK_VERSION);
            D3DPRESENT_PARAMETERS params = WindowedParameters(made->window.GetHandle());
            made->d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, made->window.GetHandle(),
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &made->device);
            return made;
        }();
        return *shared;
    }

    static D3DPRESENT_PARAMETERS WindowedParameters(HWND window)
    {
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 800;
        params.BackBufferHeight = 600;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.hDeviceWindow = window;
        params.Windowed = TRUE;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D16;
        return params;
    }
};

struct Vertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};

// Every test runs twice: once drawn straight into the window's back buffer,
// once into a framebuffer of the device's own that is copied onto the window.
enum class BackBuffer { ON_WINDOW, OFF_WINDOW };

class LayerTest : public ::testing::TestWithParam<BackBuffer> {
protected:
    void SetUp() override
    {
        testhooks::ClearOverrides();
        device = LayerDevice::Get().device;
        ASSERT_NE(device, nullptr) << "no device";
        testhooks::KeepBackBufferOffWindow(GetParam() == BackBuffer::OFF_WINDOW);
        D3DPRESENT_PARAMETERS params = LayerDevice::WindowedParameters(LayerDevice::Get().window.GetHandle());
        ASSERT_EQ(device->Reset(&params), D3D_OK);
        if (GetParam() == BackBuffer::ON_WINDOW && !testhooks::DrawsOnWindow(device))
            GTEST_SKIP() << "this window's back buffer cannot serve as the device's";
        ASSERT_EQ(testhooks::DrawsOnWindow(device), GetParam() == BackBuffer::ON_WINDOW);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        D3DMATRIX projection{};
        projection._11 = 2.0f / 800.0f;
        projection._22 = 1.0f / 300.0f;
        projection._33 = 0.0005f;
        projection._41 = -801.0f / 800.0f;
        projection._42 = -599.0f / 600.0f;
        projection._43 = 0.5f;
        projection._44 = 1.0f;
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
    }

    void TearDown() override
    {
        device->EndScene();
        device->SetTexture(0, nullptr);
        testhooks::ClearOverrides();
    }

    // A quad as the engine draws one: a strip of four corners, bottom edge first.
    HRESULT Quad(float x, float y, float w, float h, std::uint32_t color = 0xFFFFFFFFu, float u0 = 0, float u1 = 1,
                 float v0 = 0, float v1 = 1, float z = 0)
    {
        Vertex v[4] = {{x, y, z, color, u0, v0},
                       {x + w, y, z, color, u1, v0},
                       {x, y + h, z, color, u0, v1},
                       {x + w, y + h, z, color, u1, v1}};
        return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
    }

    // A texture filled by pixel(x, y) (row 0 first), released by the test.
    IDirect3DTexture8* MakeTexture(int w, int h, const std::function<std::uint32_t(int, int)>& pixel,
                                   D3DFORMAT format = D3DFMT_A8R8G8B8, D3DPOOL pool = D3DPOOL_MANAGED, DWORD usage = 0)
    {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(UINT(w), UINT(h), 1, usage, format, pool, &texture), D3D_OK);
        if (!texture)
            return nullptr;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(locked.Pitch, w * 4);
        auto* rows = static_cast<std::uint32_t*>(locked.pBits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rows[y * w + x] = pixel(x, y);
        texture->UnlockRect(0);
        return texture;
    }

    void SetStage(DWORD colorOp, DWORD alphaOp, DWORD address, DWORD filter)
    {
        device->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, address);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    }

    Frame Read() { return ReadFrame(device); }

    // One 8-bit channel of a colour, the one shift bits up.
    static int Channel(std::uint32_t color, int shift) { return int((color >> shift) & 0xFF); }

    // The back buffer copied into a new 800x600 texture, released by the test.
    IDirect3DTexture8* CopyOfBackBuffer()
    {
        IDirect3DTexture8* screen = nullptr;
        EXPECT_EQ(device->CreateTexture(800, 600, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &screen), D3D_OK);
        IDirect3DSurface8 *target = nullptr, *backBuffer = nullptr;
        if (screen && screen->GetSurfaceLevel(0, &target) == D3D_OK && device->GetRenderTarget(&backBuffer) == D3D_OK) {
            EXPECT_EQ(device->CopyRects(backBuffer, nullptr, 0, target, nullptr), D3D_OK);
        }
        if (backBuffer)
            backBuffer->Release();
        if (target)
            target->Release();
        return screen;
    }

    // How many pixels of two frames of one size differ in colour; -1 for frames of two sizes.
    static int PixelsApart(const Frame& a, const Frame& b)
    {
        if (a.pixels.size() != b.pixels.size())
            return -1;
        int wrong = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            wrong += (a.pixels[i] & 0xFFFFFFu) != (b.pixels[i] & 0xFFFFFFu);
        return wrong;
    }

    // How many of every step-th texel of an 800x600 texture (row 0 first) differ from the frame.
    static int TexelsOffTheFrame(IDirect3DTexture8* texture, const Frame& frame, int stepX, int stepY)
    {
        D3DLOCKED_RECT locked{};
        if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
            return -1;
        auto* rows = static_cast<const std::uint32_t*>(locked.pBits);
        int wrong = 0;
        for (int y = 0; y < 600; y += stepY)
            for (int x = 0; x < 800; x += stepX)
                wrong += (rows[y * 800 + x] & 0xFFFFFFu) != frame.Rgb(x, y);
        texture->UnlockRect(0);
        return wrong;
    }

    IDirect3DDevice8* device = nullptr;
};
