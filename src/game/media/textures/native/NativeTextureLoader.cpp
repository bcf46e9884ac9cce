/*
 * Moves 32-bit pictures into Direct3D 8 textures and back. CreateTexture asks the variant for the
 * texture's size through AdjustSize, creates and locks it, and lets the variant's CopyToTexture
 * fill it. One variant copies the picture as a single block; the other pads it row by row and
 * notes what share of the texture it covers. The texture made is held until ReleaseTexture, which
 * must come before another CreateTexture and before destruction.
 */
#include "game/media/textures/native/NativeTextureLoader.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/DeviceCallFailure.h"
#include "game/media/textures/native/NativeTextureIdentityLoader.h"
#include "game/media/textures/native/NativeTexturePower2Loader.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <cstring>

using namespace d3d8;

namespace {

constexpr int PIXEL_BYTES = 4;

// The smallest power of two not below the side.
void RoundUpToPowerOfTwo(int& value)
{
    // For example, 300 becomes 512 and 256 stays 256. The bound on the doubling ends it at 2^30,
    // before the int could overflow.
    ASSERT(value > 0);
    if (value <= 0)
        return;
    int rounded = 1;
    while (rounded < value && rounded <= (1 << 29))
        rounded *= 2;
    value = rounded;
    ASSERT((value & (value - 1)) == 0);
}

// Widening to size_t before multiplying keeps large sides from overflowing an int. With a row
// index as the height it gives that row's byte offset.
std::size_t Bytes(int width, int height) { return std::size_t(width) * std::size_t(height) * PIXEL_BYTES; }

// FillMemory's common start: the memory is new and takes the whole picture.
bool PrepareMemory(DynamicArray<std::uint8_t>& memory, int width, int height)
{
    ASSERT(memory.size() == 0);
    memory.Resize(int(Bytes(width, height)));
    ASSERT(memory.size() > 0);
    return memory.size() > 0;
}

} // namespace

// The destructor is noexcept(false) so that a throwing report can leave it instead of ending the
// program.
NativeTextureLoader::~NativeTextureLoader() noexcept(false) { ASSERT(_texture == NULL); }

void NativeTextureLoader::CreateTexture(const std::uint8_t* pixels, int imageWidth, int imageHeight)
{
    ASSERT(imageWidth > 0);
    ASSERT(imageHeight > 0);
    int textureWidth = imageWidth, textureHeight = imageHeight;
    AdjustSize(textureWidth, textureHeight);
    ASSERT(_texture == NULL);
    IDirect3DDevice8* device = _device();
    ASSERT(device != NULL);
    // An existing texture is left alone here, since creating over it would lose the pointer needed
    // to release it.
    if (_texture != NULL || device == NULL || imageWidth <= 0 || imageHeight <= 0)
        return;
    // One mip level is made, matching the filters, which switch mipmapping off. In the managed
    // pool Direct3D keeps a system-memory copy, so the texture survives a device reset.
    HRESULT made = device->CreateTexture(UINT(textureWidth), UINT(textureHeight), 1, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, &_texture);
    ASSERT_TEXT(made == D3D_OK,
                DeviceCallFailure("device->CreateTexture(UINT(textureWidth), UINT(textureHeight), 1, 0, "
                                  "D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &_texture) == D3D_OK",
                                  made));
    ASSERT(_texture != NULL);
    if (_texture == NULL)
        return;
    D3DLOCKED_RECT lockRect{};
    ASSERT(_texture->LockRect(0, &lockRect, 0, 0) == D3D_OK);
    // The picture's size is passed, not the texture's: a variant that pads works out the larger
    // size again itself.
    if (lockRect.pBits != nullptr)
        CopyToTexture(pixels, static_cast<std::uint8_t*>(lockRect.pBits), imageWidth, imageHeight);
    ASSERT(_texture->UnlockRect(0) == D3D_OK);
    // Counts the padding too: a 300 by 200 picture padded to 512 by 256 takes 524,288 bytes.
    _textureSize = textureWidth * textureHeight * PIXEL_BYTES;
    ASSERT(_textureSize > 0);
}

void NativeTextureLoader::ReleaseTexture()
{
    ASSERT(_texture != NULL);
    if (_texture == NULL)
        return;
    // A result of zero means the loader held the last reference.
    ASSERT(_texture->Release() == 0);
    _texture = NULL;
    // The size is not cleared, so GetTextureSize still answers after the release.
    ASSERT(_textureSize > 0);
}

void NativeTextureLoader::BindTexture()
{
    IDirect3DDevice8* device = _device();
    device->SetTexture(0, _texture);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
}

// Takes the first colour argument from the vertex colour instead of the texels. The alpha
// arguments are not touched, so the texture's alpha can still shape what is drawn.
void NativeTextureLoader::BindTextureSilhouette()
{
    IDirect3DDevice8* device = _device();
    device->SetTexture(0, _texture);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
}

void NativeTextureIdentityLoader::AdjustSize(int& width, int& height)
{
    ASSERT(width > 0);
    ASSERT(height > 0);
}

void NativeTextureIdentityLoader::CopyToTexture(const std::uint8_t* source, std::uint8_t* target, int width, int height)
{
    std::memcpy(target, source, Bytes(width, height));
}

void NativeTextureIdentityLoader::FillMemory(const std::uint8_t* source, DynamicArray<std::uint8_t>& memory, int width,
                                             int height)
{
    if (PrepareMemory(memory, width, height))
        std::memcpy(&memory[0], source, Bytes(width, height));
}

void NativeTextureIdentityLoader::GetFactors(float& factorX, float& factorY)
{
    // Textures at the picture's own size never ask.
    ASSERT(false);
    factorX = factorY = 1.0f;
}

void NativeTexturePower2Loader::AdjustSize(int& width, int& height)
{
    RoundUpToPowerOfTwo(width);
    RoundUpToPowerOfTwo(height);
}

void NativeTexturePower2Loader::CopyToTexture(const std::uint8_t* source, std::uint8_t* target, int width, int height)
{
    int textureWidth = width, textureHeight = height;
    AdjustSize(textureWidth, textureHeight);
    // Clears the padding first, because the row copies below write just the picture's part of the
    // texture.
    std::memset(target, 0, Bytes(textureWidth, textureHeight));
    // Source and target rows differ in length: for a picture 300 wide in a texture 512 wide, row 1
    // is read at byte 1200 and written at byte 2048.
    for (int row = 0; row < height; ++row)
        std::memcpy(target + Bytes(textureWidth, row), source + Bytes(width, row), Bytes(width, 1));
    // GetFactors answers from these, so it gives zero until a picture has been copied. A width of
    // 300 in 512 gives about 0.586.
    _factorX = float(width) / float(textureWidth);
    _factorY = float(height) / float(textureHeight);
    ASSERT(0.0f <= _factorX && _factorX <= 1.0f);
    ASSERT(0.0f <= _factorY && _factorY <= 1.0f);
}

// Reverses CopyToTexture: width and height are the picture's, the source rows are as long as the
// padded texture's, and the result is packed without padding.
void NativeTexturePower2Loader::FillMemory(const std::uint8_t* source, DynamicArray<std::uint8_t>& memory, int width,
                                           int height)
{
    if (!PrepareMemory(memory, width, height))
        return;
    int textureWidth = width, textureHeight = height;
    AdjustSize(textureWidth, textureHeight);
    for (int row = 0; row < height; ++row)
        std::memcpy(&memory[int(Bytes(width, row))], source + Bytes(textureWidth, row), Bytes(width, 1));
}

void NativeTexturePower2Loader::GetFactors(float& factorX, float& factorY)
{
    factorX = _factorX;
    factorY = _factorY;
}
