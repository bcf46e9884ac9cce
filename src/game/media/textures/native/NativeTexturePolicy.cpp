/*
 * Turns the sampling choices into Direct3D 8 texture stage states. Each Apply sends its fixed set
 * of states through SetState to stage 0 of the current device. Filter, address and colour policies
 * write different states, so one of each kind can be applied in any order, and a later policy of
 * the same kind replaces the earlier one.
 */
#include "game/media/textures/native/NativeTexturePolicy.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/sampling/NativeTextureAddColorOp.h"
#include "game/media/textures/sampling/NativeTextureClampAddress.h"
#include "game/media/textures/sampling/NativeTextureLinearFilter.h"
#include "game/media/textures/sampling/NativeTextureModulateColorOp.h"
#include "game/media/textures/sampling/NativeTextureNoAlphaColorOp.h"
#include "game/media/textures/sampling/NativeTexturePointFilter.h"
#include "game/media/textures/sampling/NativeTextureWrapAddress.h"
#include "platform/d3d8/Direct3DDevice8.h"

using namespace d3d8;

void NativeTexturePolicy::SetState(int type, unsigned long value)
{
    _device()->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(type), DWORD(value));
}

void NativeTexturePointFilter::Apply()
{
    SetState(D3DTSS_MAGFILTER, D3DTEXF_POINT);
    SetState(D3DTSS_MINFILTER, D3DTEXF_POINT);
    // The loader makes one mip level, so there is nothing to choose between.
    SetState(D3DTSS_MIPFILTER, D3DTEXF_NONE);
}

void NativeTextureLinearFilter::Apply()
{
    SetState(D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    SetState(D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    SetState(D3DTSS_MIPFILTER, D3DTEXF_NONE);
}

void NativeTextureWrapAddress::Apply()
{
    SetState(D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    SetState(D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    // COUNT2 applies the stage's texture matrix to two-element coordinates.
    SetState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
}

void NativeTextureWrapAddress::CheckCoordinates(float, float) {}

void NativeTextureClampAddress::Apply()
{
    SetState(D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    SetState(D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    SetState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
}

void NativeTextureClampAddress::CheckCoordinates(float u, float v)
{
    // The slack is one 2048th, so 1.0004 passes and 1.001 is reported.
    ASSERT(0.0f <= u && u <= 1.0f + 1.0f / 2048);
    ASSERT(0.0f <= v && v <= 1.0f + 1.0f / 2048);
}

void NativeTextureModulateColorOp::Apply()
{
    SetState(D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void NativeTextureAddColorOp::Apply()
{
    // Colours are summed and saturate at full brightness, while alpha is still multiplied.
    SetState(D3DTSS_COLOROP, D3DTOP_ADD);
    SetState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void NativeTextureNoAlphaColorOp::Apply()
{
    SetState(D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Passes the second alpha argument through, so the first has no effect.
    SetState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
}
