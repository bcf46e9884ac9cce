/*
 * Builds a tank's book from its XML element in the constructor, then turns pointer events and text
 * commands into changes of state. The lock state and the stored cup pick one spline, which
 * Current() returns and from which position, depth and angles are taken. OnClick and
 * ExecuteCommand set shared flags such as _busy, _messageFlag and _opening and reset the times and
 * cover angle that go with them; the drawing and the item's getters read the same fields. Cups
 * come from PermanentStorage, and a successful "TryUnlock" writes the unlock back there.
 */
#include "game/progression/choose/ChooseControlBook.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/FPoint.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/PlayerRecordKeys.h"

#include <cmath>

// About 1701 units, since tan 10 degrees is about 0.1763. ApplyPlacement multiplies it by the
// spline's depth, so a book of depth 2 stands about 3403 units from the eye.
const float ChooseControlBook::EYE_DISTANCE = 300.0f / std::tan(10.0f * Math::DEGREES_TO_RADIANS);

namespace {

constexpr float MAX_COVER_ANGLE = 180.0f;
constexpr float DEFAULT_MODEL_SCALE = 7.1f;
// The lock spline ends where it began, one time unit after its start.
constexpr float LOCK_SPLINE_END = 1.0f;
constexpr float UNLOCK_TIME = 4.0f;
// A cover left open by "Undo" at first: the next update computes it anew.
constexpr float UNDO_COVER_ANGLE = 95.0f;
const char* const LOCK_WAVE = "choose_tank_lock_background_wave";
// These three texts are compared with the stored cup, and the silver and gold ones are also
// searched for in a spline's "with" attribute, so storage, data and code must spell them alike.
const char* const CHOOSE_CONTROL_BOOK_NO_CUP = "None";
const char* const CHOOSE_CONTROL_BOOK_SILVER = "Silver";
const char* const CHOOSE_CONTROL_BOOK_GOLD = "Gold";

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

// A tank with no stored cup reads as "None", which satisfies the asserts on the cup and leads to
// the default spline.
std::string ReadCup(const std::string& tank)
{
    return PermanentStorage::GetLocalStringOrDef(PlayerRecordKeys::Cup(tank), CHOOSE_CONTROL_BOOK_NO_CUP);
}

// The first child element of an optional element, built with no parent.
ObjectSmartPointer<Control> MakeChild(ObjectWeakPointer<XmlElement> holder)
{
    // A missing element gives a null control, which is why the drawing tests each child before
    // using it.
    if (holder == NULL)
        return ObjectSmartPointer<Control>();
    return CreateControl(ObjectWeakPointer<Control>(), holder->GetFirstChildElement());
}

} // namespace

// The lock state is set in the initializer list because ReadPictures and ReadModels already choose
// by it.
ChooseControlBook::ChooseControlBook(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<Control> aquarium,
                                     bool unlocked)
    : ChooseControlItem(xe), _maxCoverAngle(MAX_COVER_ANGLE), _bookId(xe->GetStringAttribute("tank")),
      _unLocked(unlocked), _aquarium(aquarium), _modelScale(DEFAULT_MODEL_SCALE)
{
    ReadPlacement(xe);
    ReadPictures(xe);
    ReadChildren(xe);
    ReadSplines(xe);
    ReadModels(xe);
    ReadEffects(xe);

    _normalToolTip = ChooseControlItem::GetHelpToolTip();
    ObjectWeakPointer<XmlElement> lockToolTip = xe->GetFirstChildElement("lockToolTip");
    if (lockToolTip != NULL)
        _lockToolTip = lockToolTip->GetStringAttribute("templateName");
    // Without a "lockToolTip" element a locked book's text stays empty. TryUnlock later switches
    // to the normal text, which is why both are kept.
    _helpToolTip = _unLocked ? _normalToolTip : _lockToolTip;

    // Value first, then time: the scale goes from 0.7 at phase 0 to 1 at phase 0.5 and has the
    // same value 1 at the end. DrawAtRest looks it up by the flare's phase while the lock breaks.
    _unlockScale.AddKey(0.7f, 0.0f);
    _unlockScale.AddKey(1.0f, 0.5f);
    _unlockScale.AddKey(1.0f, 1.0f);
    _unlockScale.CalculateGradient(false);

    // Has to follow ReadSplines, because Current() indexes _position, which is empty until then.
    ChooseSplineByCup();
    Current().curTime = 0;
    Current().SetTime(0);
}

ChooseControlBook::~ChooseControlBook() noexcept(false) {}

void ChooseControlBook::ReadPlacement(ObjectWeakPointer<XmlElement> xe)
{
    // Both "exactPosition" and "message" are used without a null check, so the data must hold
    // them. ReadSplines reads the same "exactPosition" element again for the rest pose.
    ObjectWeakPointer<XmlElement> position = xe->GetFirstChildElement("exactPosition");
    _aquaScale = position->GetFloatAttribute("aquaScale");
    _aquaX = position->GetFloatAttribute("aquaX");
    _aquaY = position->GetFloatAttribute("aquaY");
    _zUpTime = position->GetFloatAttribute("zUpTime");
    _messageValue = xe->GetFirstChildElement("message")->GetStringAttribute("value");
}

void ChooseControlBook::ReadPictures(ObjectWeakPointer<XmlElement> xe)
{
    ResourceManager& resources = GetResourceManager();
    ObjectWeakPointer<XmlElement> icon = xe->GetFirstChildElement("icon2D");
    _iconX = icon->GetFloatAttribute("x");
    _iconY = icon->GetFloatAttribute("y");
    _iconZ = icon->GetFloatAttribute("z");
    _icon = resources.GetTexture(icon->GetStringAttribute("textureId"));
    // The locked picture and the shadow are optional; if their attributes are absent the pointers
    // stay null and the drawing leaves those layers out.
    if (icon->HasAttribute("lockedId"))
        _lockedIcon = resources.GetTexture(icon->GetStringAttribute("lockedId"));
    if (icon->HasAttribute("shadowId"))
        _shadow = resources.GetTexture(icon->GetStringAttribute("shadowId"));

    ObjectWeakPointer<XmlElement> lock = xe->GetFirstChildElement("lock");
    // With no "lock" element _lockPicture stays null, and DrawAtRest then skips DrawLockPicture
    // altogether.
    if (lock != NULL) {
        _lockPicture = resources.GetTexture(lock->GetStringAttribute("textureId"));
        _lockX = lock->GetFloatAttribute("x");
        _lockY = lock->GetFloatAttribute("y");
        _lockZoom = lock->GetFloatAttribute("zoom");
    }
    // Only a locked book ever shows the wave behind its breaking lock.
    if (!_unLocked)
        _lockWave = resources.GetTexture(LOCK_WAVE);
}

void ChooseControlBook::ReadChildren(ObjectWeakPointer<XmlElement> xe)
{
    _child = MakeChild(xe->GetFirstChildElement("child"));
    _lockChild = MakeChild(xe->GetFirstChildElement("lockchild"));
    _titleChild = MakeChild(xe->GetFirstChildElement("titlechild"));
}

// Turns each "spline" element into one entry of _position and notes in the index fields which
// entry serves which state. An index that no spline claims stays 0, so that state falls back to
// the first spline.
void ChooseControlBook::ReadSplines(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> rest = xe->GetFirstChildElement("exactPosition");
    float x = rest->GetFloatAttribute("x"), y = rest->GetFloatAttribute("y");
    float depth = rest->GetFloatAttribute("depth");
    float xAngle = rest->GetFloatAttributeOrDef("xAngle", 0), yAngle = rest->GetFloatAttributeOrDef("yAngle", 0);
    float zAngle = rest->GetFloatAttributeOrDef("zAngle", 0);
    int index = 0;
    for (ObjectWeakPointer<XmlElement> splineXml = xe->GetFirstChildElement("spline"); splineXml != NULL;
         splineXml = splineXml->GetNextElement("spline"), ++index) {
        ExactPositionSpline spline;
        // Every spline gets the rest pose as its key at time 0. Whichever one is chosen, the book
        // therefore starts from the same place.
        spline.AddKey(0, x, y, depth, xAngle, yAngle, zAngle);
        for (ObjectWeakPointer<XmlElement> key = splineXml->GetFirstChildElement("key"); key != NULL;
             key = key->GetNextElement("key"))
            spline.AddKey(key->GetFloatAttribute("time"), key->GetFloatAttribute("x"), key->GetFloatAttribute("y"),
                          key->GetFloatAttribute("depth"), key->GetFloatAttributeOrDef("xAngle", 0),
                          key->GetFloatAttributeOrDef("yAngle", 0), key->GetFloatAttributeOrDef("zAngle", 0));
        // "lock" must match exactly, while the cup names may stand anywhere in the text: a spline
        // marked "Silver Gold" serves both cups. An absent or empty attribute marks the default
        // spline.
        std::string with = splineXml->GetStringAttributeOrDef("with", "");
        if (with == "lock")
            spline.AddKey(LOCK_SPLINE_END, x, y, depth, xAngle, yAngle, zAngle);
        // Comes after the last AddKey, the closing key of a lock spline included, so that the
        // gradients take in all the keys.
        spline.CalculateGradients();
        spline.maxTime = splineXml->GetFloatAttribute("flyTime");
        _openStartTime = splineXml->GetFloatAttribute("openStartTime");
        _openTime = splineXml->GetFloatAttribute("openTime");
        if (with.find(CHOOSE_CONTROL_BOOK_SILVER) != std::string::npos)
            _silverSpline = index;
        if (with.find(CHOOSE_CONTROL_BOOK_GOLD) != std::string::npos)
            _goldSpline = index;
        if (with == "lock") {
            _lockSpline = index;
            _hasLockSpline = true;
        }
        if (with.empty())
            _defaultSpline = index;
        _position.push_back(spline);
    }
    // Current() and GetSpline() index _position without a check. Should the assert let execution
    // continue, the empty spline pushed below keeps index 0 valid.
    ASSERT_TEXT(!_position.empty(), "xSpline.keys.size()>=2");
    if (_position.empty())
        _position.push_back(ExactPositionSpline());
}

ObjectSmartPointer<RectangleTexture> ChooseControlBook::LinearPicture(const std::string& name)
{
    ObjectSmartPointer<RectangleTexture> picture = _ownPictures.Load(name);
    // Turned and scaled in 3D, the pictures would shimmer unfiltered.
    picture->SetLinearFilter(true);
    return picture;
}

void ChooseControlBook::ReadModels(ObjectWeakPointer<XmlElement> xe)
{
    ResourceManager& resources = GetResourceManager();
    ObjectWeakPointer<XmlElement> models = xe->GetFirstChildElement("models");
    _coverModel = resources.GetModel(models->GetStringAttribute("left")).DynamicCast<VertexBuffer>();
    _baseModel = resources.GetModel(models->GetStringAttribute("rigth")).DynamicCast<VertexBuffer>();
    _pageModel = resources.GetModel(models->GetStringAttribute("page")).DynamicCast<VertexBuffer>();
    _modelScale = models->GetFloatAttributeOrDef("scale", DEFAULT_MODEL_SCALE);

    // A locked book takes its cover and base pictures from "LockTextures2D" if that element
    // exists, otherwise from "Textures2D". The page picture has no locked form, so "Textures2D" is
    // needed in either case.
    ObjectWeakPointer<XmlElement> pictures = xe->GetFirstChildElement("Textures2D");
    ObjectWeakPointer<XmlElement> lockPictures = xe->GetFirstChildElement("LockTextures2D");
    bool lockedLook = !_unLocked && lockPictures != NULL;
    ObjectWeakPointer<XmlElement> outside = lockedLook ? lockPictures : pictures;
    _coverPicture = LinearPicture(outside->GetStringAttribute("left"));
    _basePicture = LinearPicture(outside->GetStringAttribute("rigth"));
    _pagePicture = LinearPicture(pictures->GetStringAttribute("page"));
    // Read whether it was used or not, so the element counts as read.
    if (lockPictures != NULL && !lockedLook) {
        lockPictures->GetStringAttribute("left");
        lockPictures->GetStringAttribute("rigth");
    }
}

std::vector<std::string> ChooseControlBook::ReadEffectNames(ObjectWeakPointer<XmlElement> xe)
{
    std::vector<std::string> names;
    // A null element yields an empty list, so ReadEffects can pass optional elements straight in
    // and StartEffects then has nothing to add.
    if (xe == NULL)
        return names;
    for (ObjectWeakPointer<XmlElement> effect = xe->GetFirstChildElement("effect"); effect != NULL;
         effect = effect->GetNextElement("effect"))
        names.push_back(effect->GetStringAttribute("name"));
    return names;
}

// Writes time only when the element exists; otherwise the caller's value stands, which for
// _titleTime and _lockTime is their initial 0. OnMouseEnter and DrawLockPicture test for a time
// above 0 before they use it.
std::vector<ChooseControlBook::AnimationItem> ChooseControlBook::ReadAnimation(ObjectWeakPointer<XmlElement> xe,
                                                                               float& time)
{
    std::vector<AnimationItem> items;
    if (xe == NULL)
        return items;
    time = xe->GetFloatAttribute("time");
    for (ObjectWeakPointer<XmlElement> item = xe->GetFirstChildElement("item"); item != NULL;
         item = item->GetNextElement("item"))
        items.push_back(AnimationItem{item->GetStringAttribute("messageStart"), item->GetStringAttribute("messageEnd"),
                                      item->GetStringAttribute("receiver")});
    return items;
}

void ChooseControlBook::ReadEffects(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> mouseEffects = xe->GetFirstChildElement("mouseEffects");
    if (mouseEffects != NULL) {
        _effectsX = mouseEffects->GetFloatAttribute("x");
        _effectsY = mouseEffects->GetFloatAttribute("y");
    }
    _mouseEffects = ReadEffectNames(mouseEffects);
    _lockMouseEffects = ReadEffectNames(xe->GetFirstChildElement("lockMouseEffects"));
    _lockEffects = ReadEffectNames(xe->GetFirstChildElement("lockEffects"));
    _titleItems = ReadAnimation(xe->GetFirstChildElement("titleAnimation"), _titleTime);
    _lockItems = ReadAnimation(xe->GetFirstChildElement("lockAnimation"), _lockTime);
}

// Being locked outranks the cup: the cup is looked at only for an unlocked book. The cup is read
// from storage at each call, so the choice reflects what is stored at that moment.
void ChooseControlBook::ChooseSplineByCup()
{
    std::string curCup = ReadCup(_bookId);
    ASSERT(curCup == "Gold" || curCup == "Silver" || curCup == "None");
    if (!_unLocked)
        _curFly = _lockSpline;
    else if (curCup == CHOOSE_CONTROL_BOOK_GOLD)
        _curFly = _goldSpline;
    else if (curCup == CHOOSE_CONTROL_BOOK_SILVER)
        _curFly = _silverSpline;
    else
        _curFly = _defaultSpline;
    // Puts the newly chosen spline in its rest pose, so that GetX, GetY and the drawing have
    // values to read before any movement.
    Current().SetTime(0);
}

// ---------------------------------------------------------------- item contract

float ChooseControlBook::GetDepth()
{
    // A book on its way to the viewer is drawn over everything else.
    constexpr float LOCKED_FRONT = 0.99f;
    constexpr float LOCKED_FRONT_DEPTH = 2.0f;
    constexpr float FLYING_FRONT = 1.0f;
    // A locked book comes to the front while its lock spline holds it at depth 2 or nearer. Its
    // 0.99 stays below the 1.0 of a flying book, so the two never share a value.
    if (!_unLocked)
        return _position[std::size_t(_lockSpline)].depth <= LOCKED_FRONT_DEPTH ? LOCKED_FRONT : _iconZ;
    // The book keeps its ordinary place for the first part of the flight: with a _zUpTime of 0.3
    // it still returns _iconZ at time 0.2 and goes to the front from 0.3 on.
    if ((_busy || _messageFlag) && _zUpTime <= Current().curTime)
        return FLYING_FRONT;
    return _iconZ;
}

// The icon's offset is added to the spline's present position, so the flat picture and the area
// that answers the pointer move together.
float ChooseControlBook::GetX() { return _iconX + Current().x; }

float ChooseControlBook::GetY() { return _iconY + Current().y; }

bool ChooseControlBook::IsPointInside(int x, int y)
{
    // The pointer is brought into the picture's own pixels: with the picture at (100.4, 50.6),
    // rounded to (100, 51), a pointer at (110, 60) tests pixel (10, 9).
    Point place = FPoint(GetX(), GetY()).GetRounded();
    Point p = Point(x, y) - place;
    // The rectangle test comes first and short-circuits, so no pixel outside the picture is asked
    // for. The shape is that of _icon even while the locked picture is drawn.
    return _icon->GetRect().Contains(p.x, p.y) && _icon->IsOpaquePixel(p.x, p.y);
}

void ChooseControlBook::StartEffects(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        _effects.Add(name);
}

void ChooseControlBook::SendStart(const std::vector<AnimationItem>& items)
{
    for (const AnimationItem& item : items)
        MessageServer::SendMessage(item.receiver, item.messageStart);
}

void ChooseControlBook::SendEnd(const std::vector<AnimationItem>& items)
{
    for (const AnimationItem& item : items)
        MessageServer::SendMessage(item.receiver, item.messageEnd);
}

void ChooseControlBook::OnMouseEnter()
{
    // The hover is recorded even for a busy book; the sound and effects are held back until an
    // entry finds it idle.
    _hovered = true;
    if (!_busy) {
        PlaySample("mouse_over_book");
        StartEffects(_unLocked ? _mouseEffects : _lockMouseEffects);
    }
    if (_unLocked && !_titleItems.empty() && _titleTime > 0) {
        _titleState = 1;
        // So that the next update fires at once.
        _titleTimer = _titleTime;
    }
}

void ChooseControlBook::OnMouseLeave()
{
    _hovered = false;
    // After a click the effects are left alone, so a pointer leaving the book does not cut short
    // the lock effects that OnClick started.
    if (!_clicked)
        _effects.StopAll();
    // OnMouseEnter sets the state for an unlocked book with title items and a positive time.
    // Clearing it before sending means that a second leave sends nothing.
    if (_titleState != 0) {
        _titleState = 0;
        SendStart(_titleItems);
    }
}

void ChooseControlBook::OnClick()
{
    // A click during a flight or an unlock withdraws the pending message: GetPendingMessage
    // returns an empty text once the flag is down. The rest of the state stays as it is.
    if (_busy) {
        _messageFlag = false;
        return;
    }
    _clicked = true;
    _openFraction = 0;
    _coverAngle = 0;
    ExactPositionSpline& spline = Current();
    spline.curTime = 0;
    // Comes before StartEffects(_lockEffects) below, so that it reaches the hover's effects and
    // not the ones this click starts.
    _effects.FinishAll();
    _busy = true;
    // The flight starts from the height the hover raised the book to.
    _savedYSpline = spline.ySpline;
    // The copy above must be taken before this key alters the spline. KeySpline takes the value
    // first and the time second, the reverse of ExactPositionSpline::AddKey.
    spline.ySpline.AddKey(spline.y, 0);
    spline.ySpline.CalculateGradient(false);
    if (_unLocked) {
        PlaySample("click_book");
        PlaySample("book_fly_out");
        _message = "want to send:" + _messageValue;
        _messageFlag = true;
        return;
    }
    PlaySample("blocked_book");
    StartEffects(_lockEffects);
    // A locked book is busy while it shakes but has nothing to send, so its pending message must
    // read as empty.
    _messageFlag = false;
    _lockAnimationOn = true;
    _lockTimer = 0;
    SendStart(_lockItems);
}

// "Undo" and "Stand by" set a complete pose at once, the open end of the flight and the closed
// rest; "TryUnlock" begins the unlock if its conditions hold.
void ChooseControlBook::ExecuteCommand(const std::string& command)
{
    ExactPositionSpline& spline = Current();
    if (command == "Undo") {
        ASSERT(_unLocked);
        _flyingBack = true;
        _busy = true;
        _opening = true;
        _openFraction = 1.0f;
        // curTime runs up to the spline's maxTime, whereas SetTime takes a fraction of the flight.
        // The two must agree: maxTime here goes with 1.0 below, and 0 with 0 in "Stand by".
        spline.curTime = spline.maxTime;
        _coverAngle = UNDO_COVER_ANGLE;
        spline.SetTime(1.0f);
        PlaySample("book_fly_in");
    } else if (command == "Stand by") {
        _flyingBack = false;
        _busy = false;
        _opening = false;
        _openFraction = 0;
        spline.curTime = 0;
        _coverAngle = 0;
        spline.SetTime(0);
    } else if (command == "TryUnlock") {
        if (_unLocked)
            return;
        // The first tank has no tank before it whose cup could open it, so it must never arrive
        // here locked.
        ASSERT(_bookId != "1");
        // Tank "3" depends on "2"; any other id, in practice "2", depends on "1". A fourth tank
        // would need a case of its own here.
        std::string before = _bookId == "3" ? "2" : "1";
        std::string curBeforeCup = ReadCup(before);
        ASSERT(curBeforeCup == "Gold" || curBeforeCup == "Silver" || curBeforeCup == "None");
        // Either cup is enough, silver or gold; without one the book stays locked and nothing has
        // been changed yet.
        if (curBeforeCup == CHOOSE_CONTROL_BOOK_NO_CUP)
            return;
        // A non-null flare is what marks the unlock as running, for IsUnlocking and for the
        // drawing, which takes its phase. _unLocked stays false here, so the locked layers remain
        // on screen to fade out.
        _unlockFlare = ObjectSmartPointer<FlarePosition>(new FlarePosition(UNLOCK_TIME, true, 0, 0, 0));
        _busy = true;
        _messageFlag = true;
        _message = "unlocking";
        PlaySample("break_book_lock");
        _helpToolTip = _normalToolTip;
        // Stored at once: a screen left during the animation keeps the unlock.
        PermanentStorage::SetLocalBool(PlayerProgressKeys::TankUnlocked(_bookId), true);
    }
}
