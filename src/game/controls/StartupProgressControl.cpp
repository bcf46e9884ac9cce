/*
 * Draws a horizontal bar made of a start cap, a stretched body and an end cap. Its length comes
 * either from a fixed "value" or from the number of Update calls measured against a stored total.
 * For each Draw, GetLength works out the pixels, GetPieces lays the pictures out from the bar's
 * own origin, and a translation moves them to the control's place on the screen.
 */
#include "game/controls/StartupProgressControl.h"

#include "game/app/ResourceManager.h"
#include "game/core/Assert.h"
#include "game/core/Float.h"
#include "game/media/RenderDevice.h"
#include "game/media/Texture.h"
#include "game/storage/XmlElement.h"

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

// The part's share of the whole; nothing of a picture without width.
float Share(int part, int whole) { return whole > 0 ? float(part) / float(whole) : 0.0f; }

// An empty picture counts as 0 wide, so the sums and the layout still work without it.
int Width(const UsingPointer<Texture>& picture) { return picture == NULL ? 0 : picture->GetRect().width; }
int Height(const UsingPointer<Texture>& picture) { return picture == NULL ? 0 : picture->GetRect().height; }

} // namespace

StartupProgressControl::StartupProgressControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    if (xe->HasAttribute("value")) {
        _isValueSet = true;
        _value = xe->GetFloatAttribute("value");
    }
    // Read once, here: the mode has to be set before the control is built, as it decides which
    // stored total is used.
    bool screensaver = PermanentStorage::GetGlobalBool("temp:ScreensaverMode");
    _variable = ObjectSmartPointer<PermanentVariableOrDef<Global, int>>(
        new PermanentVariableOrDef<Global, int>(screensaver ? SCREENSAVER_TOTAL : GAME_TOTAL, DEFAULT_TOTAL));
    ObjectWeakPointer<XmlElement> texture = xe->GetFirstChildElement("texture");
    ASSERT(texture != NULL);
    if (texture == NULL)
        return;
    _startTexture = TakePicture(texture, "start");
    _endTexture = TakePicture(texture, "end");
    _bodyTexture = TakePicture(texture, "body");
    _fullLength = Width(_startTexture) + Width(_endTexture) + Width(_bodyTexture);
}

// The result is at least 1, because GetLength divides by it.
int StartupProgressControl::GetTotal()
{
    int total = _variable->GetValue();
    return total > 0 ? total : 1;
}

// Counts calls and ignores the elapsed time, so progress depends on how often the screen is
// updated.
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
    // Multiplies before dividing to keep precision, in 64 bits so that the product cannot
    // overflow. A full length of 300 at 50 of 120 calls gives 125.
    return int(std::int64_t(_fullLength) * _updateCount / GetTotal());
}

std::vector<StartupProgressControl::Piece> StartupProgressControl::GetPieces(int length)
{
    int ws = Width(_startTexture), we = Width(_endTexture);
    std::vector<Piece> pieces;
    // Caps keep their own width and the body takes the rest: with caps of 10 and a length of 100,
    // the body covers 10 to 90. At exactly 20 the body has no width.
    if (length >= ws + we) {
        pieces.push_back(Piece{START, Rect(0, 0, ws, Height(_startTexture)), TextureWindow::Whole()});
        pieces.push_back(
            Piece{BODY, Rect(ws, 0, length - ws - we, Height(_bodyTexture)), TextureWindow::Whole()});
        pieces.push_back(Piece{END, Rect(length - we, 0, we, Height(_endTexture)), TextureWindow::Whole()});
        return pieces;
    }
    // A length of 0, or one below it from a negative "value", draws nothing.
    if (length < 1)
        return pieces;
    // No room for a body: the caps share the length by their widths and are
    // cut, not squeezed.
    int left = int(std::lround(double(ws) * length / (ws + we)));
    // Taking the remainder loses no pixel to rounding. With caps of 10 and 20 and a length of 7,
    // left is 2 and right is 5. The start cap then shows its first 0.2 and the end cap its window
    // from 0.75 to 1, so both outer ends stay visible. The sum of the caps exceeds the length
    // here, so the divisor above is not 0.
    int right = length - left;
    pieces.push_back(Piece{START, Rect(0, 0, left, Height(_startTexture)),
                           TextureWindow{0.0f, Share(left, ws), 0.0f, 1.0f}});
    pieces.push_back(Piece{END, Rect(left, 0, right, Height(_endTexture)),
                           TextureWindow{1.0f - Share(right, we), 1.0f, 0.0f, 1.0f}});
    return pieces;
}

ObjectWeakPointer<Texture> StartupProgressControl::GetPicture(Picture picture)
{
    switch (picture) {
    case START:
        return _startTexture.GetPointer();
    case BODY:
        return _bodyTexture.GetPointer();
    case END:
        return _endTexture.GetPointer();
    }
    return ObjectWeakPointer<Texture>();
}

void StartupProgressControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point at = GetScreenPos();
    device.PushMatrix();
    device.Translate(float(at.x), float(at.y), 0.0f);
    for (const Piece& piece : GetPieces(GetLength())) {
        ObjectWeakPointer<Texture> texture = GetPicture(piece.picture);
        // A piece whose picture is empty is skipped, and the others keep their places.
        if (texture != NULL)
            texture->DrawPart(piece.rect, piece.window);
    }
    device.PopMatrix();
}
