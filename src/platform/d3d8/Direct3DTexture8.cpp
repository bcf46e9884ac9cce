/*
 * Keeps a texture's pixels in a GL texture and lends them out through a block of memory, the
 * shadow. LockRect fills the shadow and notes the rows locked; UnlockRect uploads those rows,
 * gives the content a new version and updates what is known of its alpha. That knowledge, _opaque
 * and _visible, must never claim more than the pixels bear out. The constructor and destructor
 * keep the core's counts of children, texture bytes and default-pool resources in step.
 */
#include "platform/d3d8/Direct3DTexture8.h"

#include "platform/d3d8/DeviceCore.h"
#include "platform/d3d8/Direct3DSurface8.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace d3d8 {

namespace {

// One counter for all textures, so a version is never used twice, neither by two textures nor by
// one at two times. The first given out is 1.
std::uint64_t lastVersion = 0;

} // namespace

void IDirect3DTexture8::ContentChanged() { _version = ++lastVersion; }

IDirect3DTexture8::IDirect3DTexture8(DeviceCore* core, UINT width, UINT height, UINT levels, DWORD usage,
                                     D3DFORMAT format, D3DPOOL pool)
    : _core(core), _width(width), _height(height), _levels(levels), _usage(usage), _format(format), _pool(pool)
{
    _core->AddChild();
    ContentChanged();
    _opaque = format == D3DFMT_X8R8G8B8;
    _visible = TexelBox{0, 0, width, height};
    _glName = _core->CreateGlTexture(int(width), int(height), format == D3DFMT_X8R8G8B8);
    if (_glName) {
        _core->_textureBytes += ByteSize();
        if (_pool == D3DPOOL_DEFAULT)
            ++_core->_defaultPoolResources;
    }
}

IDirect3DTexture8::~IDirect3DTexture8()
{
    // Mirrors the constructor: a texture that got no GL name was never counted, so nothing is
    // taken off. The child count was raised either way and is always given back.
    if (_glName) {
        _core->DeleteGlTexture(_glName);
        _core->_textureBytes -= ByteSize();
        if (_pool == D3DPOOL_DEFAULT)
            --_core->_defaultPoolResources;
    }
    _core->ReleaseChild();
}

HRESULT IDirect3DTexture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const
{
    if (!desc || level >= _levels)
        return D3DERR_INVALIDCALL;
    // Each level halves both sides, but neither falls below 1: level 7 of 256 x 64 is 2 x 1 and
    // takes 8 bytes.
    UINT w = _width >> level, h = _height >> level;
    w = w ? w : 1;
    h = h ? h : 1;
    *desc = D3DSURFACE_DESC{_format, _usage, _pool, w * h * 4, w, h};
    return D3D_OK;
}

HRESULT IDirect3DTexture8::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    // Only the top level holds pixels; the engine never draws from the others.
    if (!locked || level != 0 || _locked)
        return D3DERR_INVALIDCALL;
    long left = 0, top = 0, bottom = long(_height);
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > long(_width) || rect->bottom > long(_height) ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        left = rect->left;
        top = rect->top;
        bottom = rect->bottom;
    }
    if (!_shadow) {
        // Pictures are loaded through a lock each of a new texture: neither a
        // read back nor a fill of zeros before the picture is written.
        bool read = !(flags & D3DLOCK_DISCARD) && _written;
        _shadow.reset(static_cast<std::uint8_t*>(read ? std::malloc(ByteSize()) : std::calloc(ByteSize(), 1)));
        if (!_shadow)
            throw std::bad_alloc();
        // If the read fails the block holds whatever malloc left there, so it is cleared before
        // the caller sees it.
        if (read && !_core->ReadTexture(_glName, _shadow.get()))
            std::memset(_shadow.get(), 0, ByteSize());
    } else if (!(flags & D3DLOCK_DISCARD) && !_shadowValid) {
        // A shadow kept from an earlier lock is read again only when it is no longer marked valid
        // and the caller wants the old pixels.
        _core->ReadTexture(_glName, _shadow.get());
    }
    _locked = true;
    _lockFlags = flags;
    _lockTop = top;
    _lockBottom = bottom;
    locked->Pitch = int(_width * 4);
    // The pointer goes to the rectangle's first texel while the pitch stays that of a full row:
    // left 3, top 2 in a texture 16 wide starts at byte (2 x 16 + 3) x 4 = 140.
    locked->pBits = _shadow.get() + (std::size_t(top) * _width + std::size_t(left)) * 4;
    return D3D_OK;
}

HRESULT IDirect3DTexture8::UnlockRect(UINT level)
{
    if (level != 0 || !_locked)
        return D3DERR_INVALIDCALL;
    _locked = false;
    if (!(_lockFlags & D3DLOCK_READONLY)) {
        // Whole rows go up, also for a lock of a few columns. The texels beside the rectangle come
        // from the shadow, which is why a lock fills all of it.
        _core->UploadTextureRows(_glName, int(_width), int(_lockTop), int(_lockBottom), _shadow.get());
        _written = true;
        ContentChanged();
        if (_format == D3DFMT_A8R8G8B8) {
            bool rowsOpaque = true;
            // Starts at the alpha byte of the first locked row, the fourth of its texel, and stops
            // at the first that isn't full.
            for (std::size_t i = std::size_t(_lockTop) * _width * 4 + 3;
                 i < std::size_t(_lockBottom) * _width * 4 && rowsOpaque; i += 4)
                rowsOpaque = _shadow[i] == 0xFF;
            bool whole = _lockTop == 0 && _lockBottom == long(_height);
            // Rows not locked were not looked at, so a partial lock can keep a texture opaque or
            // end that, but only a whole lock can make it opaque again.
            _opaque = rowsOpaque && (whole || _opaque);
            // Pictures are loaded whole, once; a texture written often (a
            // movie's frames) or in parts keeps its box whole or grows it.
            if (whole && !(_usage & D3DUSAGE_DYNAMIC)) {
                FindVisibleTexels();
            } else {
                // Only grows: rows 10 to 20 visible and a lock of rows 15 to 40 give 10 to 40 at
                // full width. Clear rows may stay inside the box, but no visible one is left out.
                _visible.left = 0;
                _visible.right = _width;
                _visible.top = std::min(_visible.top, UINT(_lockTop));
                _visible.bottom = std::max(_visible.bottom, UINT(_lockBottom));
            }
        }
    }
    // Dynamic textures keep their memory for the next frame; the others give it back.
    if (_usage & D3DUSAGE_DYNAMIC) {
        _shadowValid = true;
    } else {
        _shadow.reset();
        _shadowValid = false;
    }
    return D3D_OK;
}

// Shrinks the box to the texels whose alpha isn't zero: first the rows from top and bottom, then
// the columns. With texels at (3, 2), (5, 2) and (2, 4) alone, the box is left 2, top 2, right 6,
// bottom 5. It reads the shadow, so it must run before UnlockRect frees it.
void IDirect3DTexture8::FindVisibleTexels()
{
    constexpr std::uint32_t ALPHA = 0xFF000000u;
    const std::uint8_t* bytes = _shadow.get();
    auto texel = [bytes, this](UINT x, UINT y) {
        std::uint32_t value;
        std::memcpy(&value, bytes + (std::size_t(y) * _width + x) * 4, sizeof value);
        return value;
    };
    auto rowVisible = [&texel, this](UINT y) {
        for (UINT x = 0; x < _width; ++x)
            if (texel(x, y) & ALPHA)
                return true;
        return false;
    };
    // Left starts at the far right and right at 0, so the first row scanned sets both.
    TexelBox box{_width, 0, 0, 0};
    while (box.top < _height && !rowVisible(box.top))
        ++box.top;
    box.bottom = _height;
    while (box.bottom > box.top && !rowVisible(box.bottom - 1))
        --box.bottom;
    for (UINT y = box.top; y < box.bottom; ++y) {
        UINT x = 0;
        // Looks only left of the edge found so far, as texels further right can't move it; the
        // loop for the right edge does the same from its side.
        while (x < box.left && !(texel(x, y) & ALPHA))
            ++x;
        box.left = std::min(box.left, x);
        x = _width;
        while (x > box.right && !(texel(x - 1, y) & ALPHA))
            --x;
        box.right = std::max(box.right, x);
    }
    // With no visible texel the rows meet at the bottom and left is still the full width; an
    // all-zero box stands for empty instead.
    if (box.top == box.bottom)
        box = TexelBox{0, 0, 0, 0};
    _visible = box;
}

HRESULT IDirect3DTexture8::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface)
{
    if (!surface || level != 0)
        return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface8(this);
    return D3D_OK;
}

} // namespace d3d8
