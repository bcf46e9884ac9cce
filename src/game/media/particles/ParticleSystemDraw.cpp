/*
 * Draws one particle system as a single batch of quads. Blend mode and fog are set on the device
 * first; then the values of each living particle become a position, size, angle and tint, written
 * to the next free slot of the shared vertex buffer. Because that buffer is shared, filling it,
 * setting its count, uploading and drawing have to finish before another system starts. At the end
 * normal blending is set again, and fog if it was switched off here.
 */
#include "game/core/geometry/Angles.h"
#include "game/media/particles/ParticleSystem.h"
#include "game/media/particles/ParticleVertexBuffer.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/OldTexture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float BYTE_SCALE = 1.0f / 255.0f;
constexpr int ADDITIVE_BLEND = 2;
constexpr int NORMAL_BLEND = 0;

// The clamp comes before the narrowing to a byte: a product of 300 becomes 255, where a plain cast
// would wrap to 44. Fractions are cut off, so 0.5 * 255 gives 127.
std::uint8_t ChannelByte(float factor, float value) { return std::uint8_t(std::clamp(int(factor * value), 0, 255)); }

// The direction in which a particle of position mode moves, from the x axis.
float Heading(const Particle& particle)
{
    // A life of zero counts as its end, which also avoids dividing by zero.
    float t = particle.life > 0 ? particle.age / particle.life : 1.0f;
    auto slope = [t](const ParticleParameter& parameter) {
        return parameter.HasCurve() ? parameter.Curve().GetGradient(t) : parameter.DValue();
    };
    float dx = slope(particle.params[PARAM_X]);
    float dy = slope(particle.params[PARAM_Y]);
    float length = std::sqrt(dx * dx + dy * dy);
    // A particle at rest keeps its own angle.
    if (length == 0)
        return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. acos
    // covers only the upper half turn, so a downward move is mirrored: (0, -1) gives a quarter
    // turn first, then three quarters.
    float heading = std::acos(std::clamp(dx / length, -1.0f, 1.0f));
    if (dy < 0)
        heading = Math::FULL_TURN - heading;
    return std::clamp(heading, 0.0f, Math::FULL_TURN);
}

} // namespace

void ParticleSystem::Draw()
{
    RenderDevice& device = GetRenderDevice();
    if (_tex)
        device.SetTexture(_tex);
    bool fogSwitchedOff = false;
    if (_additive) {
        device.SetBlendMode(ADDITIVE_BLEND);
        // Fog would tint the glow that additive particles add to the scene.
        if (device.IsFogEnabled()) {
            device.SetFogEnabled(false);
            fogSwitchedOff = true;
        }
    } else {
        device.SetBlendMode(NORMAL_BLEND);
    }

    std::uint32_t color = device.GetCurrentColor();
    float redFactor = float((color >> 16) & 0xFF) * BYTE_SCALE;
    float greenFactor = float((color >> 8) & 0xFF) * BYTE_SCALE;
    float blueFactor = float(color & 0xFF) * BYTE_SCALE;
    float alphaFactor = device.GetCurrentAlpha();
    int width = _tex ? _tex->GetImage().width : 0;
    int height = _tex ? _tex->GetImage().height : 0;
    // Without a texture the width is 0, so columns is 0 and the quads take the whole-texture
    // branch below.
    int columns = width / _frameWidth;

    ParticleVertexBuffer& buffer = GetParticleVertexBuffer();
    // Counts drawn particles, not list positions, so skipped ones leave no gap in the buffer.
    int k = 0;
    for (Particle& particle : _particles) {
        if (particle.age < 0 || !particle.alive)
            continue;
        std::uint8_t red = ChannelByte(redFactor, particle.Value(PARAM_RED));
        std::uint8_t green = ChannelByte(greenFactor, particle.Value(PARAM_GREEN));
        std::uint8_t blue = ChannelByte(blueFactor, particle.Value(PARAM_BLUE));
        std::uint8_t alpha = std::uint8_t(std::clamp(particle.Value(PARAM_ALPHA) * alphaFactor, 0.0f, 255.0f));
        if (_linkedParticles) {
            // This overwrites the particle's stored base at each draw, so linked particles follow
            // the system as it moves.
            particle.baseX = positionX;
            particle.baseY = positionY;
        }
        float turn = 0;
        if (_orientParticles)
            turn = _isVelocity ? particle.Value(PARAM_SPIN) + particle.direction : Heading(particle);
        float x, y;
        if (_isVelocity) {
            x = particle.offsetX + particle.baseX + particle.displacementX;
            y = particle.offsetY + particle.baseY + particle.displacementY;
        } else {
            x = particle.Value(PARAM_X) + particle.baseX + particle.offsetX;
            y = particle.Value(PARAM_Y) + particle.baseY + particle.offsetY;
        }
        float size = particle.Value(PARAM_SIZE);
        // The size is measured from the centre to the edge: 10 makes a quad 20 wide.
        float quadWidth = 2 * size;
        float quadHeight = 2 * (_isScaledNonproportional ? particle.Value(PARAM_YSIZE) : size);
        float angle = turn + particle.Value(PARAM_ANGLE);
        if (_isAnimation && columns > 0 && height > 0) {
            // Frames run along a row first: with 4 columns, frame 6 is column 2 of row 1.
            int column = particle.frame % columns, row = particle.frame / columns;
            auto share = [](int pixels, int side) { return std::clamp(float(pixels) / float(side), 0.0f, 1.0f); };
            float u0 = share(_frameWidth * column, width);
            float u1 = share(_frameWidth * (column + 1), width);
            // Rows count down from v = 1: with a height of 128 and frames 32 high, row 1 spans 0.5
            // to 0.75.
            float vHigh = std::clamp(1 - float(row * _frameHeight) / float(height), 0.0f, 1.0f);
            float vLow = std::clamp(1 - float((row + 1) * _frameHeight) / float(height), 0.0f, 1.0f);
            std::uint32_t argb =
                std::uint32_t(alpha) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
            buffer.SetQuad(k, x, y, quadWidth, quadHeight, angle, argb, u0, u1, vLow, vHigh);
        } else {
            buffer.SetQuad(k, x, y, quadWidth, quadHeight, angle, blue, green, red, alpha);
        }
        ++k;
    }
    // Set even when nothing was written: a count of 0 makes Upload and Draw do nothing, instead of
    // repeating the previous system's quads.
    buffer.SetCount(k * ParticleVertexBuffer::VERTICES_PER_QUAD);
    buffer.Upload();
    buffer.Draw();

    device.SetBlendMode(NORMAL_BLEND);
    if (fogSwitchedOff)
        device.SetFogEnabled(true);
}
