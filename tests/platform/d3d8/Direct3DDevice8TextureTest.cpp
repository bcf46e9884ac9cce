/*
 * Checks the life of textures on a Direct3D 8 device: creating, locking, copying, counting their
 * memory, and what becomes of them when the device is lost. Pixels go in through MakeTexture, a
 * lock or a copy, and are compared with the Checker pattern or a Frame, either by locking the
 * texture again or by drawing it. Locks and unlocks must come in pairs, and surfaces and textures
 * are released by the test that obtained them. Some tests also use hooks that change the reported
 * capabilities or make the device appear lost.
 */
#include "LayerFixture.h"

#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/DrawStatistics.h"

#include <cstring>

namespace CZ_TEST_FILE {

TEST_P(LayerTest, TexturesLockWithPitchOfWidthTimesFourAndKeepTheirPixels)
{
    IDirect3DTexture8* texture = MakeTexture(100, 3, Checker);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 100u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.Pitch, 400);
    auto* rows = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(rows[0], Checker(0, 0));
    // With a pitch of 400 bytes a row is 100 pixels, so this is the last pixel of the last row. A
    // wrong pitch would show up here, not in the first row.
    EXPECT_EQ(rows[2 * 100 + 99], Checker(99, 2));
    texture->UnlockRect(0);
    // A second lock while locked is refused.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    // The refused lock needs no unlock of its own; this one ends the lock that succeeded.
    texture->UnlockRect(0);
    texture->Release();

    IDirect3DTexture8* chain = nullptr;
    // A level count of 0 asks for the full chain down to 1x1. The longer side sets its length: 64,
    // 32, 16, 8, 4, 2, 1 makes seven levels, the shorter side staying at 1 once it gets there.
    ASSERT_EQ(device->CreateTexture(64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &chain), D3D_OK);
    EXPECT_EQ(chain->GetLevelCount(), 7u);
    chain->Release();
}

// A lock that discards the pixels hands out a known picture (all zero), never
// what the memory held before, and a lock that keeps them reads them all.
TEST_P(LayerTest, LocksHandOutTheTexturesPixelsOrZerosNeverOldMemory)
{
    constexpr int WIDTH = 8, HEIGHT = 4;
    // The second round follows the release of a texture of the same size full of non-zero pixels,
    // so memory used again without being zeroed would be noticed.
    for (int round = 0; round < 2; ++round) {
        IDirect3DTexture8* texture = MakeTexture(WIDTH, HEIGHT, Checker);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
        auto* pixels = static_cast<std::uint32_t*>(locked.pBits);
        int nonZero = 0;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            nonZero += pixels[i] != 0;
        EXPECT_EQ(nonZero, 0);
        // Written whole, then read back whole by a lock that keeps the pixels.
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            pixels[i] = Checker(i % WIDTH, i / WIDTH) ^ 0x00FFFFFFu;
        texture->UnlockRect(0);
        // The xor turned every colour bit over, so these texels all differ from the uploaded ones.
        // Reading back the old picture, or zeros, cannot pass.
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        pixels = static_cast<std::uint32_t*>(locked.pBits);
        int differing = 0;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            differing += pixels[i] != (Checker(i % WIDTH, i / WIDTH) ^ 0x00FFFFFFu);
        EXPECT_EQ(differing, 0);
        texture->UnlockRect(0);
        texture->Release();
    }
}

// A texture no pixel was ever put in holds zeros, and a lock hands them out
// without asking the driver; once written or copied into, a lock that keeps
// the pixels reads them back, one that discards them does not.
TEST_P(LayerTest, OnlyTexturesWrittenBeforeAreReadBackByALock)
{
    constexpr int WIDTH = 8, HEIGHT = 4;
    enum class Made { NEW, WRITTEN, COPIED };
    // One way of filling the texture, the flags of the lock, and how many times that lock may
    // fetch pixels from the driver.
    struct Case {
        const char* name;
        Made made;
        DWORD flags;
        std::uint64_t readBacks;
    } cases[] = {
        {"new, kept", Made::NEW, 0, 0},
        {"new, read only", Made::NEW, D3DLOCK_READONLY, 0},
        {"written, kept", Made::WRITTEN, 0, 1},
        {"written, discarded", Made::WRITTEN, D3DLOCK_DISCARD, 0},
        {"copied into, read only", Made::COPIED, D3DLOCK_READONLY, 1},
    };
    // Gives the back buffer one known colour for the case that copies it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture8* texture = nullptr;
        switch (c.made) {
        case Made::NEW:
            ASSERT_EQ(device->CreateTexture(WIDTH, HEIGHT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
            break;
        case Made::WRITTEN: texture = MakeTexture(WIDTH, HEIGHT, Checker); break;
        case Made::COPIED: texture = CopyOfBackBuffer(); break;
        }
        ASSERT_NE(texture, nullptr);
        // The copy of the back buffer does not have the size of the other textures, so the loop
        // below takes its bounds from the description.
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        // The result is dropped on purpose: taking the statistics starts the count afresh, so that
        // what making the texture added is not charged to the lock.
        d3d8::TakeDrawStatistics();
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, c.flags), D3D_OK);
        EXPECT_EQ(d3d8::TakeDrawStatistics().textureReadBacks, c.readBacks);
        auto* pixels = static_cast<const std::uint32_t*>(locked.pBits);
        int wrong = 0;
        // Stepping through the pixels by width alone relies on rows having no padding.
        for (int i = 0; i < int(desc.Width * desc.Height); ++i) {
            int x = i % int(desc.Width), y = i / int(desc.Width);
            std::uint32_t expected = 0;
            if (c.made == Made::WRITTEN && c.flags != D3DLOCK_DISCARD)
                expected = Checker(x, y);
            else if (c.made == Made::COPIED)
                expected = 0x336699u;
            // Expected stays zero for new and discarded textures. For the copied one the alpha
            // byte is masked out, and only the colour is compared.
            wrong += (c.made == Made::COPIED ? pixels[i] & 0xFFFFFFu : pixels[i]) != expected;
        }
        EXPECT_EQ(wrong, 0);
        texture->UnlockRect(0);
        texture->Release();
    }
}

TEST_P(LayerTest, DynamicTexturesLiveInTheDefaultPoolOnlyWhereSupported)
{
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    // Every byte is the same, so all channels read 0x7F whatever their order in memory.
    std::memset(locked.pBits, 0x7F, 16 * 16 * 4);
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    Quad(0, 0, 16, 16);
    EXPECT_EQ(Read().Scene(3, 3), 0x7F7F7Fu);
    device->SetTexture(0, nullptr);
    texture->Release();

    D3DCAPS8 caps{};
    device->GetDeviceCaps(&caps);
    EXPECT_TRUE(caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES);
    EXPECT_GE(caps.MaxUserClipPlanes, 6u);
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
    // Comes last because the dynamic texture above needs the real capabilities. With the
    // capability taken away, the very call that worked before must fail, and since it creates
    // nothing there is nothing to release.
    testhooks::CapsOverride without;
    without.dynamicTextures = false;
    testhooks::OverrideCaps(without);
    EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3DERR_INVALIDCALL);
}

TEST_P(LayerTest, TextureMemoryShrinksWhileTexturesLive)
{
    UINT before = device->GetAvailableTextureMem();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // A single level of 512x512 at four bytes a pixel is 1048576 bytes, exactly one mebibyte. The
    // release must give all of it back.
    EXPECT_EQ(before - device->GetAvailableTextureMem(), 512u * 512u * 4u);
    texture->Release();
    EXPECT_EQ(device->GetAvailableTextureMem(), before);
}

TEST_P(LayerTest, BackBufferAndTexturesCopyIntoTextures)
{
    IDirect3DTexture8* source = MakeTexture(32, 32, Checker);
    device->SetTexture(0, source);
    Quad(0, 0, 32, 32);
    device->SetTexture(0, nullptr);
    // The green quad and the pattern in one corner make the frame lopsided, so a copy that is
    // flipped or shifted cannot match it.
    Quad(400, 300, 100, 100, 0xFF00FF00u);
    Frame before = Read();

    // The copy holds the frame row for row, top row first.
    IDirect3DTexture8* screen = CopyOfBackBuffer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TexelsOffTheFrame(screen, before, 3, 7), 0);

    // Drawn back over a cleared frame, its first row at the top, it gives the same picture.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetTexture(0, screen);
    // v runs from 1 at the bottom to 0 at the top, because the texture's first row is the top of
    // the frame while scene y counts upward.
    Quad(0, 0, 800, 600, 0xFFFFFFFFu, 0, 1, 1, 0);
    EXPECT_EQ(PixelsApart(Read(), before), 0);

    // A texture copies into another of the same size.
    IDirect3DTexture8* copy = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &copy), D3D_OK);
    IDirect3DSurface8 *from = nullptr, *to = nullptr;
    // Each surface handed out carries a reference that the test must release, separately from the
    // textures.
    source->GetSurfaceLevel(0, &from);
    copy->GetSurfaceLevel(0, &to);
    // No rectangles and a count of 0 mean the whole surface.
    EXPECT_EQ(device->CopyRects(from, nullptr, 0, to, nullptr), D3D_OK);
    // The back buffer does not fit into a smaller texture.
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&backBuffer), D3D_OK);
    EXPECT_EQ(device->CopyRects(backBuffer, nullptr, 0, to, nullptr), D3DERR_INVALIDCALL);
    backBuffer->Release();
    from->Release();
    to->Release();
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Pixel (9, 5) is read after the refused copy from the back buffer, so it also shows that the
    // refusal left the earlier contents alone.
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[5 * 32 + 9], Checker(9, 5));
    copy->UnlockRect(0);

    device->SetTexture(0, nullptr);
    copy->Release();
    screen->Release();
    source->Release();
}

TEST_P(LayerTest, LostDeviceResetsOnlyAfterTheDefaultPoolIsEmpty)
{
    IDirect3DTexture8* managed = MakeTexture(8, 8, Checker);
    IDirect3DTexture8* inDefault = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &inDefault), D3D_OK);
    // The scene is closed first because presenting and resetting belong outside the scene bracket.
    device->EndScene();

    // The 2 is the number of times TestCooperativeLevel still answers that the device is lost. The
    // Present and Reset between the two answers fail as well but do not use one up; after that the
    // device reports that it can be reset.
    testhooks::LoseDevice(device, 2);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS params = LayerDevice::WindowedParameters(LayerDevice::Get().window.GetHandle());
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The texture in the default pool is still alive, so the reset is refused and the device keeps
    // waiting for one. Releasing it is all that changes before the same call succeeds.
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    inDefault->Release();
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // The reset brought every state back to its default; the managed texture survived.
    DWORD lighting = 0;
    // Lighting is on by default in Direct3D, while the drawing tests run with it off, so reading
    // TRUE shows that the reset really replaced the fixture's states.
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, DWORD(TRUE));
    // Called by hand because the reset wiped the drawing states and the scene is closed; without
    // it the quad below could not be drawn as expected.
    SetUp();
    device->SetTexture(0, managed);
    Quad(0, 0, 8, 8);
    Frame frame = Read();
    EXPECT_EQ(frame.Scene(3, 4), Checker(3, 4) & 0xFFFFFFu);
    device->SetTexture(0, nullptr);
    managed->Release();
}

} // namespace CZ_TEST_FILE
