/*
 * Loads the dispenser's pictures and curves from XML, then animates two independent things: its
 * descent, timed by _showTimer, and a pill's flight, timed by _pillProgress. Show and StartPill
 * just reset that state; Update advances it and Draw turns it into positions.
 */
#include "game/tank/comforts/MedicComfort.h"

#include "game/app/resources/ResourceManager.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Degrees the pill is turned at evenly spaced points of its path.
const float PILL_ANGLES[] = {0, -60, 15, 45, -15, 75};

} // namespace

MedicComfort::MedicComfort(ObjectWeakPointer<XmlElement> xe) : BaseComfort(xe)
{
    ObjectWeakPointer<XmlElement> texture = RequiredChild(xe, "texture");
    _back = GetResourceManager().GetTexture(texture->GetStringAttribute("backId"));
    _front = GetResourceManager().GetTexture(texture->GetStringAttribute("frontId"));
    _position = texture->GetPoint();
    ObjectWeakPointer<XmlElement> effects = xe->GetFirstChildElement("effects");
    if (effects != NULL)
        _showEffectName = effects->GetStringAttributeOrDef("show", "");
    CheckEffect(_showEffectName);
    ObjectWeakPointer<XmlElement> pill = xe->GetFirstChildElement("pill");
    if (pill != NULL) {
        _pill = GetResourceManager().GetTexture(pill->GetStringAttribute("textureId"));
        // Each node adds one key to both splines, so the same progress value always refers to the
        // same node in x and in y.
        for (ObjectWeakPointer<XmlElement> node = pill->GetFirstChildElement("node"); node != NULL;
             node = node->GetNextElement("node")) {
            Point at = node->GetPoint();
            _pillX.addKey(float(at.x));
            _pillY.addKey(float(at.y));
        }
        _pillX.CalculateGradient(false);
        _pillY.CalculateGradient(false);
    }
    // Six angles make five equal stretches, each 0.2 of the progress, or 0.5 s at PILL_SPEED.
    for (float angle : PILL_ANGLES)
        _pillAngle.addKey(angle);
    _pillAngle.CalculateGradient(false);
    // The share of its height the dispenser hangs above its place as the show timer runs out.
    _showCurve.AddKey(0, 0);
    // With a quarter of a second left, half the height remains: for a picture 100 pixels high, the
    // first 0.75 s covers 50 pixels and the last 0.25 s the other 50.
    _showCurve.AddKey(0.25f, 0.5f);
    _showCurve.AddKey(1, 1);
    _showCurve.CalculateGradient(false);
}

void MedicComfort::Show()
{
    _showTimer = SHOW_TIME;
    StartEffect(_showEffects, _showEffectName);
}

void MedicComfort::StartPill()
{
    _pillActive = true;
    _pillProgress = 0;
}

void MedicComfort::Update(float dt)
{
    BaseComfort::Update(dt);
    if (!IsInstalled())
        return;
    if (_showTimer > 0)
        _showTimer -= dt;
    if (!_pillActive)
        return;
    _pillProgress += PILL_SPEED * dt;
    if (_pillProgress > 1) {
        // Progress is cleared along with the flag, so GetPillProgress reads 0 between flights.
        _pillActive = false;
        _pillProgress = 0;
    }
}

void MedicComfort::Draw()
{
    if (!IsInstalled())
        return;
    RenderDevice& device = GetRenderDevice();
    Rect back = _back->GetRect();
    device.PushMatrix();
    device.Translate(float(_position.x), float(_position.y) + float(back.height) * _showCurve.GetValue(_showTimer), 0);
    bool fading = 0 < _alpha && _alpha < 1;
    if (fading)
        device.PushAlpha(_alpha);
    // The pill is drawn between the two pictures, so the front covers it as it leaves. A "pill"
    // element without nodes leaves the splines empty, and then no pill is drawn.
    _back->Draw(0, 0);
    if (_pillActive && _pill != NULL && !_pillX.keys.empty())
        DrawPill();
    _front->Draw(0, 0);
    if (fading)
        device.PopAlpha();
    device.PopMatrix();
    // Drawn after the matrix is popped, so the effects stay at the resting place and do not follow
    // the descent.
    DrawEffectsAt(_showEffects, Point(_position.x + back.width / 2, _position.y));
}

void MedicComfort::DrawPill()
{
    RenderDevice& device = GetRenderDevice();
    Rect pill = _pill->GetRect();
    device.PushMatrix();
    // The curve is relative to the dispenser, whose matrix is still in force here.
    device.Translate(_pillX.getGlobalFrame(_pillProgress) - float(pill.width / 2),
                     _pillY.getGlobalFrame(_pillProgress) - float(pill.height / 2), 0);
    device.Rotate(Vector3(0, 0, 1), _pillAngle.getGlobalFrame(_pillProgress));
    _pill->Draw(0, 0);
    device.PopMatrix();
}
