/*
 * Gives tests direct references to a render device's private members, so they can read its state
 * or put it into a chosen one without going through its drawing calls. Each member has two static
 * accessors, and the constness of the device passed in picks between a writable and a read-only
 * reference. Nothing is copied or kept here, so a reference must not outlive its device. The
 * bodies name the members directly, so renaming one in RenderDevice stops each test that includes
 * this header from compiling.
 */
#pragma once
#include "game/media/render/RenderDevice.h"

// The one door through which tests look inside the render device, its friend:
// the drawing state the device keeps to itself, and the fonts and texture
// shapes a test sets up without a font file or a driver of that kind.
class RenderDeviceInside {
public:
    // Bind the result with auto&: a plain auto takes a copy, and changes to that never reach the
    // device.
    static auto& AlphaStack(RenderDevice& device) { return device._alphaStack; }
    // The const covers the member itself; were a member a pointer, what it points to could still
    // be changed through it.
    static const auto& AlphaStack(const RenderDevice& device) { return device._alphaStack; }
    static auto& AlphaUseStack(RenderDevice& device) { return device._alphaUseStack; }
    static const auto& AlphaUseStack(const RenderDevice& device) { return device._alphaUseStack; }
    static auto& ClipPlanesStack(RenderDevice& device) { return device._clipPlanesStack; }
    static const auto& ClipPlanesStack(const RenderDevice& device) { return device._clipPlanesStack; }
    static auto& Color(RenderDevice& device) { return device._color; }
    static const auto& Color(const RenderDevice& device) { return device._color; }
    static auto& ColorStack(RenderDevice& device) { return device._colorStack; }
    static const auto& ColorStack(const RenderDevice& device) { return device._colorStack; }
    // A separate member from the texture and world stacks below, reached by its own name whatever
    // the matrix mode says.
    static auto& CurrentMatrixStack(RenderDevice& device) { return device._currentMatrixStack; }
    static const auto& CurrentMatrixStack(const RenderDevice& device) { return device._currentMatrixStack; }
    static auto& CurrentTexture(RenderDevice& device) { return device._currentTexture; }
    static const auto& CurrentTexture(const RenderDevice& device) { return device._currentTexture; }
    static auto& D3d(RenderDevice& device) { return device._d3d; }
    static const auto& D3d(const RenderDevice& device) { return device._d3d; }
    static auto& DisplayMode(RenderDevice& device) { return device._displayMode; }
    static const auto& DisplayMode(const RenderDevice& device) { return device._displayMode; }
    static auto& Fonts(RenderDevice& device) { return device._fonts; }
    static const auto& Fonts(const RenderDevice& device) { return device._fonts; }
    static auto& GlyphCount(RenderDevice& device) { return device._glyphCount; }
    static const auto& GlyphCount(const RenderDevice& device) { return device._glyphCount; }
    // Assigning through this reference sets the mode alone and runs none of the device's own code,
    // so a test that needs a matching current stack must set that too.
    static auto& MatrixMode(RenderDevice& device) { return device._matrixMode; }
    static const auto& MatrixMode(const RenderDevice& device) { return device._matrixMode; }
    // Held apart from _clipPlanesStack: changing one through here leaves the other as it was.
    static auto& NClipPlanes(RenderDevice& device) { return device._nClipPlanes; }
    static const auto& NClipPlanes(const RenderDevice& device) { return device._nClipPlanes; }
    static auto& Pow2Textures(RenderDevice& device) { return device._pow2Textures; }
    static const auto& Pow2Textures(const RenderDevice& device) { return device._pow2Textures; }
    // Must stay a whole member, since a non-const reference cannot bind to a bit-field.
    static auto& ResetTextures(RenderDevice& device) { return device._resetTextures; }
    static const auto& ResetTextures(const RenderDevice& device) { return device._resetTextures; }
    static auto& TextWidth(RenderDevice& device) { return device._textWidth; }
    static const auto& TextWidth(const RenderDevice& device) { return device._textWidth; }
    static auto& TextureMatrixStack(RenderDevice& device) { return device._textureMatrixStack; }
    static const auto& TextureMatrixStack(const RenderDevice& device) { return device._textureMatrixStack; }
    static auto& WorldMatrixStack(RenderDevice& device) { return device._worldMatrixStack; }
    static const auto& WorldMatrixStack(const RenderDevice& device) { return device._worldMatrixStack; }
};
