/*
 * Simulates one particle emitter. Load fills a parameter template, flags, emitter shape and
 * texture from XML and sizes the particle array. Reset gives each particle a waiting age, a life
 * and its own copy of the template, and Advance ages them and handles death and rebirth. Emit
 * serves both Reset and rebirth, choosing place, parameters and direction. Reading and emitting
 * draw from the same random generator, so the order of calls is part of the result.
 */
#include "game/media/particles/ParticleSystem.h"

#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/files/Files.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/particles/ParticleTextureCache.h"
#include "game/media/particles/ParticleXml.h"
#include "game/media/textures/OldTexture.h"
#include "game/storage/Locale.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Texture texts that do not start with this name a file of the particle folder.
const std::string TEXTURES_PREFIX = "textures";
const std::string PARTICLE_FOLDER = "textures\\Particles\\";

} // namespace

ParticleSystem::ParticleSystem()
{
    // The degree factor must be in place before Load, since Read applies it to its draws and
    // leaves it unchanged.
    _params[PARAM_ANGLE] = ParticleParameter(ParticleParameter::DEGREES);
    _params[PARAM_SPIN] = ParticleParameter(ParticleParameter::DEGREES);
}

void ParticleSystem::ReadParameter(const TiXmlElement* element, ParticleParameterIndex index, const char* name)
{
    // The loop does not stop at a match: Read starts from zero, so the last element of that name
    // wins, but each match uses up random draws.
    for (const TiXmlElement* param = element->FirstChildElement("Param"); param;
         param = param->NextSiblingElement("Param")) {
        const char* paramName = param->Attribute("name");
        if (paramName && std::string(paramName) == name)
            _params[index].Read(param);
    }
}

float ParticleSystem::DrawLife() const
{
    // A life of 2 with variation 0.5 gives 1.5 to 2.499. A variation as large as the life can give
    // zero or less, which Advance handles.
    return RandomInRange(_lifeInitial - _lifeVariation, _lifeInitial + _lifeVariation);
}

void ParticleSystem::LoadTexture(const std::string& text)
{
    // The text "fire.png" becomes "textures\Particles\fire.png". This form, before canonicalizing,
    // is the cache key for both Find and Add.
    std::string path = text.compare(0, TEXTURES_PREFIX.size(), TEXTURES_PREFIX) == 0 ? text : PARTICLE_FOLDER + text;
    ParticleTextureCache& cache = GetParticleTextureCache();
    if (OldTexture* cached = cache.Find(path)) {
        _tex = cached;
        return;
    }
    auto texture = std::make_unique<OldTexture>();
    LoadImageFile(texture->GetImage(), CanonicalizePath(path));
    texture->SetLinearFilter(true);
    texture->Upload();
    // The cache takes ownership; the system and its copies hold a plain pointer.
    _tex = cache.Add(path, std::move(texture));
}

void ParticleSystem::CheckFrameSize(const std::string& file)
{
    int width = _tex ? _tex->GetImage().width : 0;
    int height = _tex ? _tex->GetImage().height : 0;
    if (_isAnimation) {
        ASSERT_TEXT(1 <= _frameWidth && _frameWidth <= width,
                    "1 <= _frameWidth && _frameWidth <= _tex.image.width, file " + file);
        ASSERT_TEXT(1 <= _frameHeight && _frameHeight <= height,
                    "1 <= _frameHeight && _frameHeight <= _tex.image.height, file " + file);
    }
    // The frame count divides by the frame size even when the frames are not
    // drawn: a size below one pixel is a broken file, never a division by zero.
    ASSERT_TEXT(_frameWidth >= 1 && _frameHeight >= 1, "_frameWidth >= 1 && _frameHeight >= 1, file " + file);
    // Reset divides by both sizes, so they are kept at 1 or more even if the assertion lets the
    // run go on.
    _frameWidth = std::max(_frameWidth, 1);
    _frameHeight = std::max(_frameHeight, 1);
}

void ParticleSystem::Load(const TiXmlElement* element)
{
    // Each Read draws random values, so this order, with fps and ySize read later, fixes which
    // draw goes where; moving an entry shifts the draws after it.
    static const std::pair<ParticleParameterIndex, const char*> FIRST_PARAMETERS[] = {
        {PARAM_X, "x"},       {PARAM_Y, "y"},         {PARAM_SIZE, "size"}, {PARAM_ANGLE, "angle"},
        {PARAM_RED, "red"},   {PARAM_GREEN, "green"}, {PARAM_BLUE, "blue"}, {PARAM_ALPHA, "alpha"},
        {PARAM_SPIN, "spin"}, {PARAM_V, "v"}};
    for (const auto& parameter : FIRST_PARAMETERS)
        ReadParameter(element, parameter.first, parameter.second);

    std::string texture;
    ParticleXml::ReadText(element, "texture", texture);
    bool changed = false;
    ReplaceBracketedToken(texture, "[locale]", GetLocale(), changed);

    _additive = true;
    ParticleXml::ReadFloat(element, "lifeInitial", _lifeInitial);
    ParticleXml::ReadFloat(element, "lifeVariation", _lifeVariation);
    ParticleXml::ReadFloat(element, "startTime", _startTime);
    ParticleXml::ReadBool(element, "linkedParticles", _linkedParticles);
    ParticleXml::ReadBool(element, "additive", _additive);
    ParticleXml::ReadBool(element, "orientParticles", _orientParticles);
    ParticleXml::ReadBool(element, "isVelocity", _isVelocity);
    ParticleXml::ReadBool(element, "isEqual", _isEqual);

    _emitterType = EMITTER_POINT;
    std::string emitterType;
    ParticleXml::ReadText(element, "emitterType", emitterType);
    ParticleXml::ReadFloat(element, "emitterAngle", _emitterAngle);
    ParticleXml::ReadFloat(element, "emitterRange", _emitterRange);
    ParticleXml::ReadFloat(element, "emitterOrientation", _emitterOrientation);
    _emitterAngle *= ParticleParameter::DEGREES;
    _emitterRange *= ParticleParameter::DEGREES;
    _emitterOrientation *= ParticleParameter::DEGREES;
    // The three shape sizes change meaning with the type: two radii and a thickness, a length, or
    // a width and a height. Any other text leaves a point emitter.
    if (emitterType == "ellipse") {
        _emitterType = EMITTER_ELLIPSE;
        ParticleXml::ReadFloat(element, "ellipseRHor", _shapeSize1);
        ParticleXml::ReadFloat(element, "ellipseRVert", _shapeSize2);
        ParticleXml::ReadFloat(element, "ellipseThickness", _shapeSize3);
    } else if (emitterType == "line") {
        _emitterType = EMITTER_LINE;
        ParticleXml::ReadFloat(element, "lineLength", _shapeSize1);
    } else if (emitterType == "rect") {
        _emitterType = EMITTER_RECT;
        ParticleXml::ReadFloat(element, "rectWidth", _shapeSize1);
        ParticleXml::ReadFloat(element, "rectHeight", _shapeSize2);
    }

    // Must come before CheckFrameSize, which compares the frame with the loaded image.
    LoadTexture(texture);

    ReadParameter(element, PARAM_FPS, "fps");
    ParticleXml::ReadBool(element, "isAnimation", _isAnimation);
    ParticleXml::ReadInt(element, "frameWidth", _frameWidth);
    ParticleXml::ReadInt(element, "frameHeight", _frameHeight);
    CheckFrameSize(ParticleXml::FileOf(element));

    ReadParameter(element, PARAM_YSIZE, "ySize");
    ParticleXml::ReadBool(element, "isScaledNonproportional", _isScaledNonproportional);
    ParticleXml::ReadBool(element, "isEqualCreateTime", _isEqualCreateTime);

    int count = 0;
    ParticleXml::ReadInt(element, "numOfParticles", count);
    // A count of 500 becomes 300 and -5 becomes 0.
    _particles.resize(std::size_t(std::clamp(count, 0, MAX_PARTICLES)));
    InitializeParticles();
}

void ParticleSystem::InitializeParticles()
{
    // Reset draws all of this again, but the draws here still move the generator on, so removing
    // them would change later random choices.
    for (Particle& particle : _particles) {
        particle.age = -RandomInRange(0, _startTime);
        particle.life = DrawLife();
        particle.params = _params;
        particle.Randomize();
    }
}

void ParticleSystem::Emit(Particle& particle, std::size_t index)
{
    // The base is fixed at emission, so moving the emitter afterwards does not carry along
    // particles already born.
    particle.baseX = positionX;
    particle.baseY = positionY;
    particle.offsetX = particle.offsetY = 0;
    float b = 0;
    float c = std::cos(_emitterOrientation), s = std::sin(_emitterOrientation);
    // Turns a point of the unrotated shape by the emitter orientation: at 90 degrees (10, 0)
    // becomes (0, 10).
    auto place = [&](float x, float y) {
        particle.offsetX = c * x - s * y;
        particle.offsetY = s * x + c * y;
    };
    switch (_emitterType) {
    case EMITTER_ELLIPSE: {
        float theta = RandomInRange(0, Math::TWO_PI);
        // A radius of 100 with thickness 20 draws from 90 up to just under 110. Each axis has its
        // own draw.
        float rx = RandomInRange(_shapeSize1 - _shapeSize3 / 2, _shapeSize1 + _shapeSize3 / 2) * std::cos(theta);
        float ry = RandomInRange(_shapeSize2 - _shapeSize3 / 2, _shapeSize2 + _shapeSize3 / 2) * std::sin(theta);
        place(rx, ry);
        b = theta + _emitterOrientation;
        break;
    }
    case EMITTER_LINE:
        place(RandomInRange(-_shapeSize1 / 2, _shapeSize1 / 2), 0);
        // A quarter turn from the line, so a spread of 0 sends particles at right angles to it.
        b = _emitterOrientation + Math::PI / 2;
        break;
    case EMITTER_RECT: {
        // Two statements fix the order of the draws; as arguments of one call, C++ would leave it
        // open.
        float h = RandomInRange(-_shapeSize1 / 2, _shapeSize1 / 2);
        float m = RandomInRange(-_shapeSize2 / 2, _shapeSize2 / 2);
        place(h, m);
        b = _emitterOrientation + Math::PI / 2;
        break;
    }
    case EMITTER_POINT: break;
    }
    // Must precede the direction below, because Randomize sets it to zero.
    particle.Randomize();
    // Equal spacing leaves out the upper end, so a full circle has no doubled direction: angle 0,
    // range 360 degrees and four particles give -180, -90, 0 and 90.
    float spread = _isEqual
                       ? _emitterAngle - _emitterRange / 2 + _emitterRange * float(index) / float(_particles.size())
                       : RandomInRange(_emitterAngle - _emitterRange / 2, _emitterAngle + _emitterRange / 2);
    particle.direction = b + spread;
}

void ParticleSystem::Reset()
{
    _time = 0;
    _countDead = false;
    _reborn = true;
    _deadCount = 0;
    int width = _tex ? _tex->GetImage().width : 0;
    int height = _tex ? _tex->GetImage().height : 0;
    std::size_t count = _particles.size();
    for (std::size_t i = 0; i < count; ++i) {
        Particle& particle = _particles[i];
        if (!_isEqualCreateTime)
            particle.age = -RandomInRange(0, _startTime);
        else
            particle.age = count == 1 ? 0 : -_startTime * float(i) / float(count - 1);
        particle.alive = true;
        particle.life = DrawLife();
        particle.params = _params;
        particle.firstFrame = 0;
        // Whole frames only: a 256 by 128 image with 64 pixel frames gives 2 * 4 - 1 = 7. It must
        // be set before Emit, which picks the start frame from this range.
        particle.lastFrame = (height / _frameHeight) * (width / _frameWidth) - 1;
        Emit(particle, i);
    }
}

void ParticleSystem::Advance(float dt)
{
    _time += dt;
    std::size_t count = _particles.size();
    for (std::size_t i = 0; i < count; ++i) {
        Particle& particle = _particles[i];
        // Waiting particles were placed by Reset, so their base follows the emitter until birth.
        // The test comes before ageing, so the step in which they are born still updates it.
        if (particle.age < 0) {
            particle.baseX = positionX;
            particle.baseY = positionY;
        }
        particle.age += dt;
        // A life of zero or less (a variation as large as the life draws one)
        // ends at the particle's birth: otherwise it would never die, and a
        // system that waits for its particles to die would never end.
        bool dies = particle.age >= 0 && (particle.life <= 0 || particle.age >= particle.life);
        if (dies) {
            // A dead particle keeps ageing and comes back here after another life span. The alive
            // test counts it once; otherwise the count could pass the number of particles and
            // IsSpent would miss equality.
            if (_countDead && particle.alive)
                ++_deadCount;
            // Time beyond the life is dropped, so a particle is reborn at most once per call,
            // however long the step.
            particle.age = 0;
            if (_reborn) {
                particle.life = DrawLife();
                Emit(particle, i);
            } else {
                particle.alive = false;
            }
        }
        // A particle reborn above also moves on by the whole dt in this step, with t at 0 if its
        // life is positive.
        if (particle.age >= 0 && particle.alive) {
            // A particle born without life stands at the end of its curves.
            float t = particle.life > 0 ? particle.age / particle.life : 1.0f;
            if (_isVelocity)
                particle.UpdateVelocity(dt, t);
            else
                particle.Update(dt, t);
        }
    }
}
