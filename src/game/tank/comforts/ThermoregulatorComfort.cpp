/*
 * Simulates a liquid column whose _level swings at random about _targetLevel, and draws it between
 * the back and face pictures with bubbles and an optional arrow. Update advances both the slide
 * that Show starts and the swing, which MoveLevel runs and NewSwing renews. SpiritEnd turns the
 * level into a y coordinate for both the column and the bubble window, so the two stay in step.
 */
#include "game/tank/comforts/ThermoregulatorComfort.h"

#include "game/app/resources/ResourceManager.h"
#include "game/media/particles/ParticleParameter.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureWindow.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

constexpr float MIN_SPEED = 0.01f;
constexpr float MAX_SPEED = 0.1f;
constexpr float SWING = 0.05f;
constexpr float TOP_LEVEL = 1.0f;
// The device starts this far beyond its face's width to the right.
constexpr float SLIDE_MARGIN = 10;
constexpr float SLIDE_SECOND_KEY = 0.1f;
constexpr int BUBBLES_WIDTH = 50;
// The bubbles stop this far short of the end of the spirit.
constexpr int BUBBLES_GAP = 2;
// The arrow turns about this point of its picture.
constexpr float ARROW_PIVOT = 3;
constexpr float ARROW_START_ANGLE = 160;
constexpr float FULL_TURN = 360;

UsingPointer<Texture> ThermoregulatorComfortOptionalTexture(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    std::string id = xe->GetStringAttributeOrDef(name, "");
    // A missing attribute gives a null pointer, which Draw tests before using the picture.
    return id.empty() ? UsingPointer<Texture>() : GetResourceManager().GetTexture(id);
}

Point OptionalPoint(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> element = xe->GetFirstChildElement(name);
    return element == NULL ? Point() : element->GetPoint();
}

} // namespace

ThermoregulatorComfort::ThermoregulatorComfort(ObjectWeakPointer<XmlElement> xe) : BaseComfort(xe)
{
    ObjectWeakPointer<XmlElement> textures = RequiredChild(xe, "textures");
    ResourceManager& resources = GetResourceManager();
    _face = resources.GetTexture(textures->GetStringAttribute("face"));
    _back = resources.GetTexture(textures->GetStringAttribute("back"));
    // The data spells this attribute "spirt", as it does "spirtPos" below; the spelling must match
    // or the lookup fails.
    _spirit = resources.GetTexture(textures->GetStringAttribute("spirt"));
    _arrow = ThermoregulatorComfortOptionalTexture(textures, "arrow");
    _secondFace = ThermoregulatorComfortOptionalTexture(textures, "face1");
    _position = textures->GetPoint();
    _spiritOffset = OptionalPoint(xe, "spirtPos");
    ObjectWeakPointer<XmlElement> spirit = xe->GetFirstChildElement("spirtPos");
    // Level and target start equal when the data gives a value. Otherwise the defaults make the
    // level climb from 0.5 at 1.0 per second towards 0.65 + 0.2 = 0.85, about 0.35 s away.
    if (spirit != NULL && spirit->HasAttribute("thermValue"))
        _level = _targetLevel = spirit->GetFloatAttribute("thermValue");
    _arrowOffset = OptionalPoint(xe, "arrowPos");
    // This already includes _position, unlike the spirit and arrow offsets, which have it added at
    // drawing time.
    _bubblesPosition = _position + OptionalPoint(xe, "effPos");
    ObjectWeakPointer<XmlElement> show = xe->GetFirstChildElement("showEff");
    if (show != NULL) {
        _showEffectPosition = show->GetPoint();
        _showEffectName = show->GetStringAttribute("name");
        CheckEffect(_showEffectName);
    }
    // Started whether or not the device is installed: the library must hold it.
    _bubbles.Add(BUBBLES_EFFECT);
    // An installed device is in place from the start. For one bought later, Show has to fill
    // _slide before Draw reads it.
    _shown = IsInstalled();
}

void ThermoregulatorComfort::Show()
{
    _shown = false;
    // Without clearing, a second Show would append its keys to the old ones.
    _slide.Clear();
    float width = float(_face->GetRect().width);
    // For a face 200 pixels wide the offsets are 210, 20 and 0, so most of the way is covered
    // before the middle key and the rest is a slow settling.
    _slide.addKey(width + SLIDE_MARGIN);
    _slide.addKey(width * SLIDE_SECOND_KEY);
    _slide.addKey(0);
    _slide.CalculateGradient(false);
    _showProgress = 0;
    StartEffect(_showEffect, _showEffectName);
}

void ThermoregulatorComfort::Update(float dt)
{
    BaseComfort::Update(dt);
    if (!IsInstalled())
        return;
    // The base class gets the full step; just the slide and the level are limited. A frame of 0.5
    // s moves the slide by 0.1 / 2 = 0.05 instead of 0.25.
    dt = std::min(dt, LONGEST_STEP);
    if (!_shown) {
        _showProgress += dt / SHOW_TIME;
        if (_showProgress >= 1) {
            _showProgress = 1;
            _shown = true;
        }
    }
    MoveLevel(dt);
}

void ThermoregulatorComfort::MoveLevel(float dt)
{
    _level += dt * _speed;
    // The amplitude is signed, so the turning point lies above the target for a positive one and
    // below it for a negative one.
    float peak = _targetLevel + _amplitude;
    // A swing goes out to the peak, turns back at a random speed and ends on crossing the target
    // again. With target 0.65 and amplitude 0.04 the level turns at 0.69, and NewSwing runs once
    // it is back at 0.65.
    if (_amplitude > 0) {
        if (_level >= peak) {
            _level = peak;
            _speed = RandomInRange(-MAX_SPEED, -MIN_SPEED);
        }
        // The speed test separates the way back from the way out: a level still climbing from
        // below the target has not finished its swing.
        if (_level <= _targetLevel && _speed < 0)
            NewSwing();
    } else {
        if (_level <= peak) {
            _level = peak;
            _speed = RandomInRange(MIN_SPEED, MAX_SPEED);
        }
        if (_level >= _targetLevel && _speed > 0)
            NewSwing();
    }
    // At 1 the whole spirit picture shows, so the column and its texture window go no further.
    _level = std::min(_level, TOP_LEVEL);
}

void ThermoregulatorComfort::NewSwing()
{
    _amplitude = RandomInRange(-SWING, SWING);
    // The speed must point the same way as the amplitude, or the level would move away from its
    // peak. Its size is at least MIN_SPEED, so the level does not stall. An amplitude of 0 takes
    // the negative branch, as it does in MoveLevel.
    _speed = _amplitude > 0 ? RandomInRange(MIN_SPEED, MAX_SPEED) : RandomInRange(-MAX_SPEED, -MIN_SPEED);
}

float ThermoregulatorComfort::SpiritEnd() const
{
    // With the column starting at 120, a picture 200 high and a level of 0.65, the end is at 120 +
    // 130 = 250.
    return float(_position.y + _spiritOffset.y) + float(_spirit->GetRect().height) * _level;
}

// With the spirit ending at 250 and the bubbles placed at 130, the height is 250 - 130 - 2 = 118.
int ThermoregulatorComfort::GetBubblesClipHeight() const
{
    // Data that puts the bubbles beyond the spirit's end shows no bubbles
    // rather than asking for a window of negative height.
    return std::max(0, int(SpiritEnd() - float(_bubblesPosition.y) - float(BUBBLES_GAP)));
}

void ThermoregulatorComfort::Draw()
{
    if (!IsInstalled())
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    if (!_shown)
        device.Translate(_slide.getGlobalFrame(_showProgress), 0, 0);
    // The order is the layering: spirit over the back, bubbles over the spirit and the second
    // face, then the face and the arrow on top.
    _back->Draw(_position.x, _position.y);
    DrawSpirit();
    if (_secondFace != NULL)
        _secondFace->Draw(_position.x, _position.y);
    DrawBubbles();
    _face->Draw(_position.x, _position.y);
    if (_arrow != NULL)
        DrawArrow();
    device.PopMatrix();
    // Outside the matrix, so the purchase effect stays put while the device slides in.
    DrawEffectsAt(_showEffect, _showEffectPosition);
}

void ThermoregulatorComfort::DrawSpirit()
{
    float left = float(_position.x + _spiritOffset.x);
    float start = float(_position.y + _spiritOffset.y);
    // The texture window is cut to the same share as the height, so a lower level crops the
    // picture instead of squeezing it.
    _spirit->DrawRectF(left, left + float(_spirit->GetRect().width), start, SpiritEnd(),
                       TextureWindow{0.0f, 1.0f, 0.0f, _level});
}

void ThermoregulatorComfort::DrawBubbles()
{
    int height = GetBubblesClipHeight();
    // Nothing shows through an empty window, and the device takes none.
    if (height == 0)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(_bubblesPosition.x), float(_bubblesPosition.y), 0);
    device.PushClipRect(Rect(0, 0, BUBBLES_WIDTH, height), ClipSides::ALL);
    _bubbles.Draw();
    device.PopClipRect();
    device.PopMatrix();
}

void ThermoregulatorComfort::DrawArrow()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    Point at = _position + _arrowOffset;
    device.Translate(float(at.x), float(at.y), 0);
    device.Translate(ARROW_PIVOT, ARROW_PIVOT, 0);
    // The whole range of levels is one full turn: level 0 gives 160 degrees and 0.5 gives 160 +
    // 180 = 340. The shifts by the pivot before and after make the arrow turn about that point.
    device.Rotate(Vector3(0, 0, 1), ARROW_START_ANGLE + FULL_TURN * _level);
    device.Translate(-ARROW_PIVOT, -ARROW_PIVOT, 0);
    _arrow->Draw(0, 0);
    device.PopMatrix();
}
