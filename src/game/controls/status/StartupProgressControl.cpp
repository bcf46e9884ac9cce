/*
 * Turns the number of updates the loading screen has had into a bar length. The constructor picks
 * the stored total to measure against and gives the bar its three pictures; each Update raises the
 * count as far as that total, and Draw asks GetLength for the share reached. A fixed value read
 * from the element overrides the count, though the counting goes on.
 */
#include "game/controls/status/StartupProgressControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>
#include <cstdint>

namespace {

const char* const SCREENSAVER_TOTAL = "Number of UpdateLoadScreen calls in screensaver";
const char* const GAME_TOTAL = "Number of UpdateLoadScreen calls in game";
const int DEFAULT_TOTAL = 1;

UsingPointer<Texture> TakePicture(ObjectWeakPointer<XmlElement> texture, const char* attribute)
{
    UsingPointer<Texture> picture = GetResourceManager().GetTexture(texture->GetStringAttribute(attribute));
    ASSERT_TEXT(picture != NULL, std::string("texture ") + attribute + " names no picture");
    return picture;
}

} // namespace

StartupProgressControl::StartupProgressControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    if (xe->HasAttribute("value")) {
        _isValueSet = true;
        _value = xe->GetFloatAttribute("value");
    }
    // The screensaver and the game keep separate totals, so the bar is scaled by the one for the
    // mode in use.
    bool screensaver = PermanentStorage::GetGlobalBool(SettingsKeys::SCREENSAVER_MODE);
    _variable = ObjectSmartPointer<PermanentVariableOrDef<Global, int>>(
        new PermanentVariableOrDef<Global, int>(screensaver ? SCREENSAVER_TOTAL : GAME_TOTAL, DEFAULT_TOTAL));
    ObjectWeakPointer<XmlElement> texture = xe->GetFirstChildElement("texture");
    ASSERT(texture != NULL);
    // With no pictures _fullLength stays 0, and so does the length drawn.
    if (texture == NULL)
        return;
    UsingPointer<Texture> start = TakePicture(texture, "start");
    UsingPointer<Texture> end = TakePicture(texture, "end");
    UsingPointer<Texture> body = TakePicture(texture, "body");
    _bar.SetPictures(start, body, end);
    _fullLength = _bar.GetNaturalLength();
}

int StartupProgressControl::GetTotal()
{
    // Keeps the divisor in GetLength above zero. With a total of 1 the bar is full after the first
    // update.
    int total = _variable->GetValue();
    return total > 0 ? total : 1;
}

void StartupProgressControl::Update(float)
{
    ASSERT(_updateCount >= 0);
    // The count stops at the total, so it never nears overflow.
    ++_updateCount;
    ASSERT(_updateCount > 0);
    int total = GetTotal();
    if (total < _updateCount)
        _updateCount = total;
}

int StartupProgressControl::GetLength()
{
    if (_isValueSet)
        return int(std::lround(double(_fullLength) * _value));
    // Multiplying before dividing keeps the fraction, and 64 bits hold the product: a full length
    // of 200 at 30 of 120 updates gives 6000 / 120 = 50 pixels.
    return int(std::int64_t(_fullLength) * _updateCount / GetTotal());
}

void StartupProgressControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point at = GetScreenPos();
    device.PushMatrix();
    device.Translate(float(at.x), float(at.y), 0.0f);
    _bar.Draw(Point(), GetLength());
    device.PopMatrix();
}
