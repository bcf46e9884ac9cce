/*
 * Runs the wish display as one list of pictures, each with its own timed flare and sway. The
 * constructor gives every entry a delayed flare to pop in; Update counts the show time down, then
 * swaps all flares for vanishing ones and erases entries as these finish. Draw turns each flare's
 * phase into opacity and size, by separate formulas for coming and going. List order is paint
 * order, and erasing keeps it.
 */
#include "game/tank/fish/FishWishes.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentStorage.h"

#include <algorithm>

namespace {

// Each cloud pops in or out over this time.
constexpr float POP_LIFE = 0.3f;
// A long frame does not skip the popping.
constexpr float LONGEST_STEP = 0.1f;
// The last two delays match, here and in VANISH_DELAYS, so the icon and the large cloud under it
// come and go together.
constexpr float APPEAR_DELAYS[FishWishes::CLOUD_COUNT] = {0, 0.15f, 0.25f, 0.25f};
constexpr float VANISH_DELAYS[FishWishes::CLOUD_COUNT] = {0, 0.1f, 0.2f, 0.2f};

// The clouds rock gently while they show.
constexpr float SWAY_AMPLITUDE = 2.5f;
constexpr float FISH_WISHES_SWAY_MIN_SPEED = Math::PI / 6;
constexpr float FISH_WISHES_SWAY_MAX_SPEED = Math::PI / 2;
constexpr float SWAY_TURN = 3.0f;
// A vanishing cloud swells a little as it fades.
constexpr float VANISH_SWELL_X = 0.3f;
constexpr float VANISH_SWELL_Y = 0.1f;

// Where each cloud sits from the fish, for a fish facing left and facing right.
const FPoint LEFT_OFFSETS[FishWishes::CLOUD_COUNT] = {FPoint(0, 0), FPoint(-11, 6), FPoint(-40, 42), FPoint(-40, 42)};
const FPoint RIGHT_OFFSETS[FishWishes::CLOUD_COUNT] = {FPoint(0, 0), FPoint(6, 11), FPoint(-10, 55), FPoint(-10, 55)};

struct CloudColour {
    const char* kind;
    const char* textures[3];
};
const CloudColour CLOUD_COLOURS[] = {
    {"Wish", {"cloud_blue_2", "cloud_blue_1", "cloud_blue"}},
    {"WaterPlant", {"cloud_green_2", "cloud_green_1", "cloud_green"}},
    {"Fish", {"cloud_red_2", "cloud_red_1", "cloud_red"}},
    {"Comfort", {"cloud_purple_2", "cloud_purple_1", "cloud_purple"}},
};

// Matches the kind exactly; an unknown kind gives null, which the caller must handle.
const CloudColour* FindColour(const std::string& kind)
{
    for (const CloudColour& colour : CLOUD_COLOURS)
        if (kind == colour.kind)
            return &colour;
    return nullptr;
}

} // namespace

FlarePosition FishWishes::PopIn(float delay) { return FlarePosition(POP_LIFE, true, 0, 0, delay); }

FishWishes::FishWishes(UsingPointer<Texture> icon, const std::string& kind, float showTime) : _showTime(showTime)
{
    PermanentStorage::SetLocalBool(VISIBLE_VARIABLE, true);
    _growth.AddKey(0, 0);
    _growth.AddKey(-1, 0.5f);
    _growth.AddKey(1, 1);
    _growth.CalculateGradient(false);

    const CloudColour* colour = FindColour(kind);
    ASSERT_TEXT(colour != nullptr, "false");
    for (int i = 0; i < CLOUD_COUNT; ++i) {
        UsingPointer<Texture> texture = icon;
        // The last entry keeps the icon. If the kind was unknown and the assertion returned, the
        // three clouds get null textures, which Draw skips, and the icon still shows.
        if (i < CLOUD_COUNT - 1)
            texture =
                colour != nullptr ? GetResourceManager().GetTexture(colour->textures[i]) : UsingPointer<Texture>();
        _clouds.push_back(
            Cloud{LEFT_OFFSETS[i], RIGHT_OFFSETS[i], texture, PopIn(APPEAR_DELAYS[i]),
                  SwayOscillator(SWAY_AMPLITUDE, 0, FISH_WISHES_SWAY_MIN_SPEED, FISH_WISHES_SWAY_MAX_SPEED), false});
    }
}

FishWishes::~FishWishes() noexcept
{
    // If the storage is not loaded when the set dies, the flag stays untouched.
    if (PermanentStorage::IsLoaded())
        PermanentStorage::SetLocalBool(VISIBLE_VARIABLE, false);
}

void FishWishes::Update(float dt)
{
    dt = std::min(dt, LONGEST_STEP);
    _showTime -= dt;
    // The _hiding guard makes the swap happen once; otherwise the flares would restart every frame
    // and the clouds would not finish vanishing.
    if (_showTime < 0 && !_hiding) {
        _hiding = true;
        for (std::size_t i = 0; i < _clouds.size(); ++i) {
            // Indexing the delays by position works because nothing has been erased yet: only
            // clouds marked as ending go, and this loop is what marks them.
            _clouds[i].flare = PopIn(VANISH_DELAYS[i]);
            _clouds[i].ending = true;
        }
    }
    for (Cloud& cloud : _clouds) {
        cloud.flare.Update(dt);
        cloud.sway.Update(dt);
    }
    _clouds.erase(std::remove_if(_clouds.begin(), _clouds.end(),
                                 [](const Cloud& cloud) { return cloud.ending && cloud.flare.IsFinished(); }),
                  _clouds.end());
}

void FishWishes::Draw(float scale, float fromLeft)
{
    ASSERT_TEXT(0.0f <= fromLeft && fromLeft <= 1.0f, "0.0f <= fromLeft && fromLeft <= 1.0f");
    fromLeft = std::clamp(fromLeft, 0.0f, 1.0f);
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(_position._x, _position._y, 0);
    device.Scale(scale, scale, 1);
    for (Cloud& cloud : _clouds) {
        if (cloud.texture == NULL)
            continue;
        // Within its delay a cloud has not popped in yet, or still shows
        // whole before it pops out.
        float p = cloud.flare.GetFlarePhase();
        bool waiting = !cloud.flare.IsFlaring() && !cloud.flare.HasFlared();
        if (waiting && !cloud.ending)
            continue;
        if (waiting)
            p = 0;
        // At fromLeft 0.5 the second cloud sits midway between (-11, 6) and (6, 11), at (-2.5,
        // 8.5).
        FPoint offset = cloud.leftOffset + (cloud.rightOffset - cloud.leftOffset) * fromLeft;
        float alpha;
        float scaleX;
        float scaleY;
        if (cloud.ending) {
            // Halfway, at p = 0.5, the cloud has opacity 0.25 and is 1.075 times as wide and 1.025
            // times as high.
            alpha = (1 - p) * (1 - p);
            scaleX = 1 + VANISH_SWELL_X * p * p;
            scaleY = 1 + VANISH_SWELL_Y * p * p;
        } else {
            alpha = p;
            scaleX = scaleY = _growth.GetValue(p);
        }
        Rect rect = cloud.texture->GetRect();
        device.PushAlpha(alpha);
        device.PushMatrix();
        device.Translate(offset._x, offset._y, 0);
        // The sway turns the cloud instead of shifting it. The picture is drawn from minus half
        // its size, so both turn and scale act about its centre.
        device.Rotate(Vector3(0, 0, 1), SWAY_TURN * cloud.sway._dx);
        device.Scale(scaleX, scaleY, 1);
        cloud.texture->DrawAtF(-rect.width / 2.0f, -rect.height / 2.0f);
        device.PopMatrix();
        device.PopAlpha();
    }
    device.PopMatrix();
}
