// Textures of the OpenGL side and copies between them and the back buffer.
#include "platform/d3d8/DeviceCore.h"
#include "platform/d3d8/DrawStatistics.h"

#include "platform/d3d8/Direct3DTexture8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace d3d8 {

namespace {

// The name a texture made on a display that has gone stands under: it holds
// nothing and is never drawn, but the engine's loading still succeeds while
// the program ends.
constexpr unsigned UNMADE_TEXTURE_NAME = ~0u;

} // namespace

// Answers 0 without a device or when OpenGL refuses the storage. The still start is not resolved
// here, since nothing drawn so far can depend on a texture that did not exist yet.
unsigned DeviceCore::CreateGlTexture(int width, int height, bool opaque)
{
    if (!IsAlive())
        return 0;
    if (!GlReachable())
        return UNMADE_TEXTURE_NAME;
    Flush();
    MakeCurrent();
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    // The texture has a single level. Limiting the range to level 0 keeps it complete even under a
    // minifying filter that would want mipmaps.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Sampling then yields alpha 1 whatever the fourth byte holds; the stored bytes themselves, as
    // read back, are not changed.
    if (opaque)
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    // Errors left by earlier calls are drained, so that the check below speaks for this allocation
    // alone.
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (gl.glGetError() != GL_NO_ERROR) {
        gl.glDeleteTextures(1, &name);
        name = 0;
    }
    _pipelineDirty = true;
    return name;
}

// Draws held back or pending may still use the texture, so both are drawn before it goes. A name
// of 0 is ignored.
void DeviceCore::DeleteGlTexture(unsigned name)
{
    if (!GlReachable() || !name)
        return;
    ResolveStillStart();
    Flush();
    MakeCurrent();
    GLuint n = name;
    gl.glDeleteTextures(1, &n);
    _pipelineDirty = true;
}

// Replaces rows top up to but not including bottom; an empty range does nothing. Earlier draws go
// out first so that they still show the old texels.
void DeviceCore::UploadTextureRows(unsigned name, int width, int top, int bottom, const std::uint8_t* rows)
{
    if (!GlReachable() || !name || bottom <= top)
        return;
    ResolveStillStart();
    Flush();
    MakeCurrent();
    gl.glBindTexture(GL_TEXTURE_2D, name);
    // The pointer is to row 0 of the whole image, not to the first changed row: with width 64 and
    // top 10, reading starts 2560 bytes in.
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, bottom - top, GL_BGRA, GL_UNSIGNED_BYTE,
                       rows + std::size_t(top) * width * 4);
    _pipelineDirty = true;
}

// The caller's buffer must hold four bytes for each texel of the texture, as OpenGL is given no
// size to check against.
bool DeviceCore::ReadTexture(unsigned name, std::uint8_t* pixels)
{
    if (!GlReachable() || !name)
        return false;
    ResolveStillStart();
    Flush();
    MakeCurrent();
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    statistics::CountTextureReadBack();
    _pipelineDirty = true;
    return true;
}

void DeviceCore::ReadBackBuffer(std::vector<std::uint8_t>& pixels)
{
    // Sized and zeroed before the display is checked, so a caller gets a full-size image of zeros
    // when nothing can be read.
    pixels.assign(std::size_t(_backBufferWidth) * _backBufferHeight * 4, 0);
    if (!GlReachable())
        return;
    ResolveStillStart();
    Flush();
    MakeCurrent();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameTarget());
    gl.glReadPixels(0, 0, _backBufferWidth, _backBufferHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    if (_drawsOnWindow) {
        // The window keeps its bottom row first; the back buffer reads top row
        // first. Rows change places whole, through one row held aside.
        std::size_t rowBytes = std::size_t(_backBufferWidth) * 4;
        std::vector<std::uint8_t> held(rowBytes);
        // The middle row of an odd height stays put: with 5 rows, 0 and 4 change places, then 1
        // and 3.
        for (int top = 0, bottom = _backBufferHeight - 1; top < bottom; ++top, --bottom) {
            std::uint8_t* upper = pixels.data() + std::size_t(top) * rowBytes;
            std::uint8_t* lower = pixels.data() + std::size_t(bottom) * rowBytes;
            std::memcpy(held.data(), upper, rowBytes);
            std::memcpy(upper, lower, rowBytes);
            std::memcpy(lower, held.data(), rowBytes);
        }
    }
}

HRESULT DeviceCore::CopyBackBufferToTexture(IDirect3DTexture8* dest)
{
    if (!IsAlive() || !dest->_glName)
        return D3DERR_INVALIDCALL;
    // Nothing to copy from a window whose display has gone, nor into a texture made there.
    if (!GlReachable())
        return D3D_OK;
    // A larger texture is accepted and filled from its top left corner; the rest keeps its texels.
    if (UINT(_backBufferWidth) > dest->_width || UINT(_backBufferHeight) > dest->_height)
        return D3DERR_INVALIDCALL;
    ResolveStillStart();
    Flush();
    MakeCurrent();
    if (_drawsOnWindow) {
        // Textures keep their top row first, the window its bottom row: the copy turns the rows over.
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _readFbo);
        gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, dest->_glName, 0);
        // The target's vertical range runs backwards: at height 600 the window's row 0, its
        // bottom, lands in texture row 599.
        gl.glBlitFramebuffer(0, 0, _backBufferWidth, _backBufferHeight, 0, _backBufferHeight, _backBufferWidth, 0,
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Detached so that _readFbo does not go on referring to a texture that may be deleted
        // later. Binding framebuffer 0 then restores the window for both reading and drawing.
        gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _backBufferFbo);
        gl.glBindTexture(GL_TEXTURE_2D, dest->_glName);
        gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, _backBufferWidth, _backBufferHeight);
    }
    dest->_shadowValid = false;
    dest->_written = true;
    dest->ContentChanged();
    // Only the format can vouch for opacity here, because the alpha in the back buffer is not
    // examined.
    dest->_opaque = dest->_format == D3DFMT_X8R8G8B8;
    // The new texels are not searched for clear ones, so the whole texture counts as visible; a
    // box left from the old picture could cut off new parts.
    dest->_visible = IDirect3DTexture8::TexelBox{0, 0, dest->_width, dest->_height};
    _pipelineDirty = true;
    return D3D_OK;
}

// Copies the source into the top left corner of dest without scaling. Both keep their top row
// first, so no rows are turned over.
HRESULT DeviceCore::CopyTextureToTexture(IDirect3DTexture8* source, IDirect3DTexture8* dest)
{
    if (!IsAlive() || !source->_glName || !dest->_glName)
        return D3DERR_INVALIDCALL;
    if (!GlReachable())
        return D3D_OK;
    if (source->_width > dest->_width || source->_height > dest->_height)
        return D3DERR_INVALIDCALL;
    ResolveStillStart();
    Flush();
    MakeCurrent();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _readFbo);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source->_glName, 0);
    gl.glBindTexture(GL_TEXTURE_2D, dest->_glName);
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GLsizei(source->_width), GLsizei(source->_height));
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // The frame's own framebuffer becomes the read source again after _readFbo has let go of the
    // texture.
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameTarget());
    dest->_shadowValid = false;
    dest->_written = true;
    dest->ContentChanged();
    // Opacity carries over only when the source covers all of dest: a 64x64 source in a 128x128
    // texture leaves old texels whose alpha is unknown.
    dest->_opaque = dest->_format == D3DFMT_X8R8G8B8 ||
                    (source->_opaque && source->_width == dest->_width && source->_height == dest->_height);
    dest->_visible = IDirect3DTexture8::TexelBox{0, 0, dest->_width, dest->_height};
    _pipelineDirty = true;
    return D3D_OK;
}

} // namespace d3d8
