/*
 * Draws textured rectangles and triangle lists through an SDL_Renderer that has to be running on
 * SDL's OpenGL driver. Create must succeed before anything is made or drawn. CreateTexture then
 * hands out indices into _textures, which Copy and DrawTriangles take back. The indices hold until
 * Release, which the destructor and each new Create run.
 */
#include "platform/d3d8/SdlRendererPeer.h"

#include "platform/d3d8/DriverLibraries.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace d3d8 {

namespace {

// DrawTriangles casts the vertex array instead of converting it, so a difference in layout has to
// stop the build here.
static_assert(sizeof(SdlRendererPeer::Vertex) == sizeof(SDL_Vertex), "a peer vertex is SDL's vertex");
static_assert(offsetof(SdlRendererPeer::Vertex, r) == offsetof(SDL_Vertex, color), "colour where SDL has it");
static_assert(offsetof(SdlRendererPeer::Vertex, u) == offsetof(SDL_Vertex, tex_coord), "texel where SDL has it");

SDL_Renderer* AsSdl(void* renderer) { return static_cast<SDL_Renderer*>(renderer); }

SDL_BlendMode BlendMode(SdlRendererPeer::Blend blend)
{
    return blend == SdlRendererPeer::BLEND_ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

SdlRendererPeer::~SdlRendererPeer() { Release(); }

void SdlRendererPeer::Release()
{
    // Textures go first: SDL_DestroyRenderer frees those still attached to it, and destroying them
    // afterwards would touch freed memory.
    for (void* texture : _textures)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
    _textures.clear();
    if (_renderer)
        SDL_DestroyRenderer(AsSdl(_renderer));
    _renderer = nullptr;
}

bool SdlRendererPeer::Create(win32::WindowHandle window, std::string& error)
{
    Release();
    // SDL reads both hints while it creates the renderer, so they have to be set before that call.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(window), -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        error = SDL_GetError();
        return false;
    }
    // Stored before the driver is checked, so that Release can destroy it if the check fails.
    _renderer = renderer;
    // As the device's own context does: a leak check can then tell the
    // driver's memory from ours.
    KeepGraphicsDriverLoaded();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // A hint is only a wish: another driver would measure something else.
    if (!info.name || std::strcmp(info.name, "opengl") != 0) {
        error = std::string("SDL chose the renderer ") + (info.name ? info.name : "(none)");
        Release();
        return false;
    }
    return true;
}

int SdlRendererPeer::CreateTexture(int width, int height, const std::uint32_t* argb, bool linear)
{
    // SDL takes the filtering from this hint as the texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "1" : "0");
    SDL_Texture* texture =
        SDL_CreateTexture(AsSdl(_renderer), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
        return -1;
    // The last argument is the bytes in a row, four to a pixel: a width of 256 gives 1024.
    SDL_UpdateTexture(texture, nullptr, argb, width * 4);
    _textures.push_back(texture);
    return int(_textures.size()) - 1;
}

void SdlRendererPeer::Clear(std::uint32_t argb)
{
    // SDL wants red, green, blue, alpha: 0xFF102030 becomes 0x10, 0x20, 0x30, 0xFF.
    SDL_SetRenderDrawColor(AsSdl(_renderer), Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24));
    SDL_RenderClear(AsSdl(_renderer));
}

void SdlRendererPeer::Copy(int texture, const Area& source, const Area& target, std::uint8_t alpha, Blend blend)
{
    auto* t = static_cast<SDL_Texture*>(_textures[std::size_t(texture)]);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, BlendMode(blend));
    // The source is cut to whole texels, while the target keeps its fractions.
    SDL_Rect from{int(source.x), int(source.y), int(source.width), int(source.height)};
    SDL_FRect to{target.x, target.y, target.width, target.height};
    SDL_RenderCopyF(AsSdl(_renderer), t, &from, &to);
}

void SdlRendererPeer::DrawTriangles(int texture, const Vertex* vertices, int count, Blend blend)
{
    auto* t = static_cast<SDL_Texture*>(_textures[std::size_t(texture)]);
    // An earlier Copy may have left another alpha on this texture.
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, BlendMode(blend));
    SDL_RenderGeometry(AsSdl(_renderer), t, reinterpret_cast<const SDL_Vertex*>(vertices), count, nullptr, 0);
}

void SdlRendererPeer::Present() { SDL_RenderPresent(AsSdl(_renderer)); }

void SdlRendererPeer::Finish()
{
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(AsSdl(_renderer), &width, &height);
    _readBack.resize(std::size_t(width) * std::size_t(height));
    // The pixels can only be answered once the queued drawing is carried out. The buffer is a
    // member, so calls at an unchanged size reuse its memory.
    SDL_RenderReadPixels(AsSdl(_renderer), nullptr, SDL_PIXELFORMAT_ARGB8888, _readBack.data(), width * 4);
}

} // namespace d3d8
