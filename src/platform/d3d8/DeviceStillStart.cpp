// The still start of a frame: the clear and the first draws that were the
// same in the frames before are not drawn again but copied in from a picture
// kept of them. A software rasterizer pays for every pixel it fills, and the
// back wall and the far scenery of a scene fill the screen several times over
// in every frame although they never move.
#include "platform/d3d8/StillStarts.h"
#include "platform/d3d8/DeviceCore.h"

#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/DrawStatistics.h"

#include <cstring>
#include <utility>

namespace d3d8 {

namespace {

// Records of a frame's start that are matched; a start longer than this is
// rare and is kept as far as this.
constexpr std::size_t MOST_STILL_RECORDS = 64;
// The kept picture must stand in for the clear and at least one draw.
constexpr std::size_t LEAST_STILL_RECORDS = 2;

enum class RecordKind : std::uint8_t { CLEAR, DRAW };

template <typename T>
void Append(std::vector<std::uint8_t>& key, const T& value)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof value);
}

bool keepStillStarts = true;

} // namespace

void KeepStillStarts(bool on) { keepStillStarts = on; }

DeviceCore::BatchState DeviceCore::CurrentBatchState() const
{
    BatchState state;
    state.texture = _textures[0];
    if (state.texture)
        state.texture->AddRef();
    std::memcpy(state.renderStates, _renderStates, sizeof _renderStates);
    std::memcpy(state.stageStates, _stageStates[0], sizeof state.stageStates);
    state.view = _view;
    state.projection = _projection;
    state.viewProjection = _viewProjection;
    std::memcpy(state.clipPlanes, _clipPlanes, sizeof _clipPlanes);
    return state;
}

DeviceCore::StillKey DeviceCore::DrawKey(D3DPRIMITIVETYPE type, UINT primitiveCount, const GpuVertex* t) const
{
    // Everything the draw's pixels depend on: its states, its texture's
    // pixels (by version) and its vertices after their transforms.
    StillKey key;
    std::size_t count = type == D3DPT_TRIANGLELIST ? std::size_t(primitiveCount) * 3 : std::size_t(primitiveCount) + 2;
    key.reserve(sizeof _renderStates + sizeof _stageStates[0] + sizeof _clipPlanes + 2 * sizeof(D3DMATRIX) +
                count * sizeof(GpuVertex) + 32);
    Append(key, RecordKind::DRAW);
    Append(key, type);
    Append(key, primitiveCount);
    Append(key, _renderStates);
    Append(key, _stageStates[0]);
    Append(key, _view);
    Append(key, _projection);
    // Planes that are not enabled clip nothing, whatever they hold.
    float planes[D3DMAXUSERCLIPPLANES][4] = {};
    for (int i = 0; i < D3DMAXUSERCLIPPLANES; ++i)
        if (_renderStates[D3DRS_CLIPPLANEENABLE] & (1u << i))
            std::memcpy(planes[i], _clipPlanes[i], sizeof planes[i]);
    Append(key, planes);
    std::uint64_t version = _textures[0] ? _textures[0]->_version : 0;
    Append(key, version);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(t);
    key.insert(key.end(), bytes, bytes + count * sizeof(GpuVertex));
    return key;
}

void DeviceCore::BeginStillFrame(DWORD flags, D3DCOLOR color, float z)
{
    if (_stillFrameBegun) {
        // A second clear within the frame ends its still start.
        ResolveStillStart();
        return;
    }
    _stillFrameBegun = true;
    if (!(flags & D3DCLEAR_TARGET) || !keepStillStarts)
        return;
    _stillMatching = true;
    _followsPrevious = true;
    _followsKept = _stillFbo != 0 && !_stillKept.empty();
    _stillUsed = 0;
    StillKey key;
    Append(key, RecordKind::CLEAR);
    Append(key, flags);
    Append(key, color);
    Append(key, z);
    // The clear itself is always done: only draws are held back.
    MatchStill(std::move(key), false, true);
}

bool DeviceCore::TakeStillDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, const GpuVertex* t)
{
    // A draw that writes depth leaves more than a picture behind.
    bool writesDepth = _hasDepth && _renderStates[D3DRS_ZENABLE] != D3DZB_FALSE && _renderStates[D3DRS_ZWRITEENABLE];
    std::size_t index = _stillCurrent.size();
    bool heldBack = MatchStill(DrawKey(type, primitiveCount, t), true, !writesDepth);
    if (!heldBack)
        return false;
    // The last draw the kept picture stands for was just matched, and the picture copied in.
    if (index + 1 == _stillUsed)
        return true;
    std::size_t count = type == D3DPT_TRIANGLELIST ? std::size_t(primitiveCount) * 3 : std::size_t(primitiveCount) + 2;
    _heldDraws.push_back(HeldDraw{CurrentBatchState(), type, primitiveCount, std::vector<GpuVertex>(t, t + count)});
    return true;
}

bool DeviceCore::MatchStill(StillKey key, bool isDraw, bool matchable)
{
    std::size_t index = _stillCurrent.size();
    if (index >= MOST_STILL_RECORDS) {
        ResolveStillStart();
        return false;
    }
    if (!_followsKept && !_followsPrevious) {
        // Recorded only: the next frame may begin as this one did.
        _stillCurrent.push_back(std::move(key));
        return false;
    }
    if (_followsKept) {
        if (matchable && index < _stillKept.size() && _stillKept[index] == key) {
            _followsPrevious = _followsPrevious && index < _stillPrevious.size() && _stillPrevious[index] == key;
            _stillCurrent.push_back(std::move(key));
            if (index + 1 == _stillKept.size()) {
                CopyStillPictureIn();
                _followsKept = false;
                _stillUsed = index + 1;
            }
            return isDraw;
        }
        // The frame began otherwise: what was held back is drawn after all.
        _followsKept = false;
        DrawHeldBack();
    }
    _followsPrevious = _followsPrevious && matchable && index < _stillPrevious.size() && _stillPrevious[index] == key;
    if (!_followsPrevious) {
        // This frame and the one before began alike up to here: the picture
        // now is that of their common start, unless the kept one already was.
        if (index >= LEAST_STILL_RECORDS && index > _stillUsed)
            KeepStillPicture(index);
        // The next frame may begin as this one did.
        _stillCurrent.push_back(std::move(key));
        return false;
    }
    _stillCurrent.push_back(std::move(key));
    return false;
}

void DeviceCore::KeepStillPicture(std::size_t records)
{
    Flush();
    if (!GlReachable())
        return;
    MakeCurrent();
    if (!_stillFbo) {
        gl.glGenRenderbuffers(1, &_stillColor);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, _stillColor);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _backBufferWidth, _backBufferHeight);
        gl.glGenFramebuffers(1, &_stillFbo);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, _stillFbo);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _stillColor);
        bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
        if (!complete) {
            ForgetStill();
            return;
        }
    }
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameTarget());
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _stillFbo);
    gl.glBlitFramebuffer(0, 0, _backBufferWidth, _backBufferHeight, 0, 0, _backBufferWidth, _backBufferHeight,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    _stillKept.assign(_stillCurrent.begin(), _stillCurrent.begin() + std::ptrdiff_t(records));
}

void DeviceCore::CopyStillPictureIn()
{
    // Whatever the held-back draws were, the picture holds them drawn.
    std::vector<HeldDraw> held = std::move(_heldDraws);
    _heldDraws.clear();
    for (HeldDraw& draw : held)
        if (draw.state.texture)
            draw.state.texture->Release();
    Flush();
    if (!GlReachable())
        return;
    MakeCurrent();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _stillFbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
    gl.glBlitFramebuffer(0, 0, _backBufferWidth, _backBufferHeight, 0, 0, _backBufferWidth, _backBufferHeight,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    statistics::CountKeptStartCopied(1.0);
    if (statistics::CountsLayers())
        statistics::CountLayerCovered(&_stillFbo, unsigned(_backBufferWidth), unsigned(_backBufferHeight), false, 1.0,
                                      true);
}

void DeviceCore::DrawHeldBack()
{
    // Taken first: drawing may let go of a texture, which resolves again.
    std::vector<HeldDraw> held = std::move(_heldDraws);
    _heldDraws.clear();
    if (held.empty())
        return;
    Flush();
    for (HeldDraw& draw : held) {
        // Drawn with the states it came with, then the present ones come back.
        std::swap(_batchState, draw.state);
        SwapBatchState();
        _pipelineDirty = true;
        DrawTransformed(draw.type, draw.primitiveCount, draw.vertices.data());
        Flush();
        SwapBatchState();
        std::swap(_batchState, draw.state);
        _pipelineDirty = true;
    }
    for (HeldDraw& draw : held)
        if (draw.state.texture)
            draw.state.texture->Release();
}

void DeviceCore::ResolveStillStart()
{
    if (!_stillMatching && _heldDraws.empty())
        return;
    _stillMatching = false;
    _followsKept = false;
    DrawHeldBack();
}

void DeviceCore::EndStillFrame()
{
    ResolveStillStart();
    _stillPrevious.swap(_stillCurrent);
    _stillCurrent.clear();
    _stillFrameBegun = false;
}

void DeviceCore::ForgetStill()
{
    _stillMatching = false;
    _followsKept = false;
    std::vector<HeldDraw> held = std::move(_heldDraws);
    _heldDraws.clear();
    for (HeldDraw& draw : held)
        if (draw.state.texture)
            draw.state.texture->Release();
    _stillPrevious.clear();
    _stillCurrent.clear();
    _stillKept.clear();
    _stillFrameBegun = false;
    _stillUsed = 0;
    if (GlReachable() && _glLoaded) {
        if (_stillFbo)
            gl.glDeleteFramebuffers(1, &_stillFbo);
        if (_stillColor)
            gl.glDeleteRenderbuffers(1, &_stillColor);
    }
    _stillFbo = _stillColor = 0;
}

} // namespace d3d8
