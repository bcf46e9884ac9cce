// Hands the Direct3D states to OpenGL before a batch is drawn.
#include "platform/d3d8/DeviceCore.h"

#include "platform/d3d8/Direct3DTexture8.h"

#include <cstring>

namespace d3d8 {

namespace {

// Direct3D 8 hands float states over as the bits of a DWORD, so the bytes are copied rather than
// the number converted: 0x3F800000 comes out as 1.0.
float FloatOf(DWORD bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A factor without a case of its own blends as GL_ONE.
GLenum BlendFactor(DWORD blend)
{
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// D3DCMP_ALWAYS has no case and shares the default with unknown values, which therefore let each
// fragment pass.
GLenum CompareFunction(DWORD func)
{
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLint AddressMode(DWORD mode)
{
    switch (mode) {
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
    }
}

} // namespace

// The channels lie as 0xAARRGGBB: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255, about
// 0.502.
void ColorFloats(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// Works from the live state arrays, so they must hold the batch's own states when this is called,
// and _batchNearest and _batchOpaque must already be settled for it. The program comes first
// because glUniform calls act on the program in use.
void DeviceCore::ApplyPipelineState()
{
    Program& program = ProgramFor(ProgramKey());
    gl.glUseProgram(program.name);
    // Not transposed: Direct3D's row-major matrix for row vectors has the same memory layout as
    // OpenGL's column-major one for column vectors.
    gl.glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &_viewProjection.m[0][0]);
    gl.glUniform2f(program.pixel, 1.0f / float(_backBufferWidth), 1.0f / float(_backBufferHeight));
    // A location below 0 means this program has no such uniform; fogRange is set along with
    // fogColor.
    if (program.fogColor >= 0) {
        float c[4];
        ColorFloats(_renderStates[D3DRS_FOGCOLOR], c);
        gl.glUniform4f(program.fogColor, c[0], c[1], c[2], c[3]);
        float start = FloatOf(_renderStates[D3DRS_FOGSTART]), end = FloatOf(_renderStates[D3DRS_FOGEND]);
        // These are the parts of the linear fog formula (end - d) / (end - start): start 100 and
        // end 300 send 300 and 0.005. Equal distances would divide by zero, so they send a scale
        // of 0.
        gl.glUniform2f(program.fogRange, end, end != start ? 1.0f / (end - start) : 0.0f);
    }
    // The reference goes over on the 0 to 255 scale, not as a fraction, and only its low byte
    // counts.
    if (program.alphaRef >= 0)
        gl.glUniform1f(program.alphaRef, float(_renderStates[D3DRS_ALPHAREF] & 0xFF));
    if (program.textureFactor >= 0) {
        float c[4];
        ColorFloats(_renderStates[D3DRS_TEXTUREFACTOR], c);
        gl.glUniform4f(program.textureFactor, c[0], c[1], c[2], c[3]);
    }
    if (program.sampler >= 0)
        gl.glUniform1i(program.sampler, 0);

    const DWORD* s = _stageStates[0];
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, _textures[0] ? _textures[0]->_glName : 0);
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_S, AddressMode(s[D3DTSS_ADDRESSU]));
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_T, AddressMode(s[D3DTSS_ADDRESSV]));
    // Linear filtering is used only where the stage asks for it and the batch's texels do not
    // already land on pixels.
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER,
                           s[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR && !_batchNearest ? GL_LINEAR : GL_NEAREST);
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER,
                           s[D3DTSS_MINFILTER] == D3DTEXF_LINEAR && !_batchNearest ? GL_LINEAR : GL_NEAREST);

    if (_renderStates[D3DRS_ALPHABLENDENABLE] && !_batchOpaque) {
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(BlendFactor(_renderStates[D3DRS_SRCBLEND]), BlendFactor(_renderStates[D3DRS_DESTBLEND]));
    } else {
        gl.glDisable(GL_BLEND);
    }

    bool zEnable = _renderStates[D3DRS_ZENABLE] != D3DZB_FALSE && _hasDepth;
    bool zWrite = zEnable && _renderStates[D3DRS_ZWRITEENABLE];
    DWORD zFunc = _renderStates[D3DRS_ZFUNC];
    // Nothing has written depth since the clear to the far plane: every fragment passes.
    bool passesAll =
        !zWrite && (zFunc == D3DCMP_ALWAYS || (zFunc == D3DCMP_LESSEQUAL && !_depthWritten && _clearedDepth >= 1.0f));
    // OpenGL writes no depth while the depth test is off, which is why passesAll demands that
    // depth writing is off too. With LESSEQUAL and an untouched depth of 1.0 no fragment could
    // fail, so the test can be spared.
    if (!zEnable || passesAll) {
        gl.glDisable(GL_DEPTH_TEST);
    } else {
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(CompareFunction(zFunc));
        gl.glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
    }

    DWORD cull = _renderStates[D3DRS_CULLMODE];
    if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
        // Rows are kept top first, so Direct3D's clockwise is OpenGL's counter-clockwise.
        gl.glEnable(GL_CULL_FACE);
        gl.glFrontFace(GL_CCW);
        gl.glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
    } else {
        gl.glDisable(GL_CULL_FACE);
    }

    // Bit i stands for plane i: a mask of 5 enables planes 0 and 2. The others are disabled
    // explicitly, or one left on by an earlier batch would go on cutting.
    DWORD clipMask = _renderStates[D3DRS_CLIPPLANEENABLE];
    for (int i = 0; i < D3DMAXUSERCLIPPLANES; ++i) {
        if (clipMask & (1u << i)) {
            double plane[4] = {_clipPlanes[i][0], _clipPlanes[i][1], _clipPlanes[i][2], _clipPlanes[i][3]};
            gl.glClipPlane(GL_CLIP_PLANE0 + i, plane);
            gl.glEnable(GL_CLIP_PLANE0 + i);
        } else {
            gl.glDisable(GL_CLIP_PLANE0 + i);
        }
    }
    // Whatever changes a binding or state set above has to raise this flag again, as the texture
    // methods do after binding their own texture.
    _pipelineDirty = false;
}

} // namespace d3d8
