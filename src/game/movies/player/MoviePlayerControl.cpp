/*
 * Plays a movie read from XML. The constructor opens a script state and, if a clip is given, Load
 * fills the shared resource registry, builds the objects and binds the script. Update then moves
 * the time on, turns it into a position from 0 to 1 and hands that to the script and the objects,
 * which Draw paints inside the movie's rectangle. At its end the movie starts over, or Finish
 * empties the player, and Update and Draw do nothing until the next Load. Loading clears the
 * registry, whichever player filled it.
 */
#include "game/movies/player/MoviePlayerControl.h"

#include "game/app/scripts/LuaAllocator.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/ClipSides.h"
#include "game/media/render/RenderDevice.h"
#include "game/movies/player/MovieEditorLua.h"
#include "game/movies/resources/MovieEditorResMgr.h"
#include "game/movies/player/MoviePlayerAnimation.h"
#include "game/movies/player/MoviePlayerEffect.h"
#include "game/movies/player/MoviePlayerPicture.h"
#include "game/movies/player/MoviePlayerText.h"
#include "game/storage/Locale.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <lua.hpp>

namespace {

// The music goes down to this part of its volume while a movie plays, for the
// movie's length and this much longer.
constexpr float MUSIC_LEVEL = 0.3f;
constexpr float MUSIC_EXTRA_TIME = 0.25f;

const Color BACKGROUND(0, 0, 255);

} // namespace

MoviePlayerControl::MoviePlayerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    OpenMovieLuaState(_luaState);
    // A clip that fails to load (inside an AssertionThrowScope) throws out of
    // the constructor, and the destructor never runs: the script state is
    // closed here then, after the objects that may refer to it.
    try {
        LoadClip(xe);
    } catch (...) {
        _objects.clear();
        CloseLuaState(_luaState);
        _luaState = nullptr;
        throw;
    }
}

void MoviePlayerControl::LoadClip(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> clip = xe->GetFirstChildElement("clip");
    if (clip == NULL)
        return;
    _repeat = clip->GetBoolAttributeOrDef("repeat", false);
    _transparent = clip->GetBoolAttributeOrDef("transparent", false);
    std::string file = clip->GetStringAttribute("file");
    FailureContext context(file);
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(file));
    Load(document->GetRootElement());
}

MoviePlayerControl::~MoviePlayerControl() noexcept(false)
{
    // The objects go first: they may still refer to the script state.
    _objects.clear();
    CloseLuaState(_luaState);
    _luaState = nullptr;
    // Another player's movie, loaded since, keeps its resources.
    if (_loadedRegistry && GetMovieResMgr().GetGeneration() == _loadedGeneration)
        GetMovieResMgr().Clear();
    // Load lowered the music for a set time; a player that goes earlier ends that here.
    Sound::GetSoundSystem().EndLowVolume();
}

void MoviePlayerControl::Load(ObjectWeakPointer<XmlElement> root)
{
    _loaded = true;
    _elapsed = 0;
    _position = 0;
    _objects.clear();
    // Shuts out a script bound by an earlier Load; BindScript opens the way again only after Init
    // has succeeded.
    _luaBlocked = true;
    _hasScript = false;

    ASSERT(root != NULL);
    if (root == NULL)
        return;
    ASSERT_TEXT(root->NameRef() == "movie", "the movie's root element is <" + root->NameRef() + ">, not <movie>");
    // Done before the resources, the objects and the script path are read, so that they are read
    // with the locale put in.
    TemplateLib::SubstituteText(root, "[locale]", GetLocale());

    MovieEditorResMgr& registry = GetMovieResMgr();
    registry.Clear();
    registry.Load(root->GetFirstChildElement("Resources"));
    // Taken after Clear and Load, so that whatever these do to the generation is already in the
    // value the destructor compares.
    _loadedGeneration = registry.GetGeneration();
    _loadedRegistry = true;

    _duration = root->GetFloatAttribute("duration");
    // Read in their written order: a missing one is reported as the first missing.
    const int clipX = root->GetIntAttribute("x");
    const int clipY = root->GetIntAttribute("y");
    const int clipWidth = root->GetIntAttribute("width");
    const int clipHeight = root->GetIntAttribute("height");
    _clipRect = Rect(clipX, clipY, clipWidth, clipHeight);
    int frameCount = root->GetIntAttribute("frameCount");

    ObjectWeakPointer<XmlElement> objects = root->GetFirstChildElement("objects");
    ASSERT_TEXT(objects != NULL, "the movie has no <objects>");
    if (objects != NULL)
        ReadObjects(objects, frameCount);

    if (root->HasAttribute("bindedLua"))
        BindScript(root->GetStringAttribute("bindedLua"));

    // Puts the objects at position 0 before the first Draw. It has to follow BindScript, so that
    // the script takes part in this first step too. With a duration of 0 this call already
    // finishes a movie that does not repeat.
    Update(0);

    if (root->GetBoolAttributeOrDef("isSound", true))
        Sound::GetSoundSystem().SetLowVolumeTime(_duration + MUSIC_EXTRA_TIME, MUSIC_LEVEL);
}

void MoviePlayerControl::ReadObjects(ObjectWeakPointer<XmlElement> objects, int frameCount)
{
    for (ObjectWeakPointer<XmlElement> element = objects->GetFirstChildElement(); element != NULL;
         element = element->GetNextElement()) {
        std::string name = element->GetName();
        ObjectSmartPointer<MoviePlayerObject> object;
        if (name == "picture")
            object = ObjectSmartPointer<MoviePlayerObject>(new MoviePlayerPicture(element, frameCount));
        else if (name == "effect")
            object = ObjectSmartPointer<MoviePlayerObject>(new MoviePlayerEffect(element, frameCount));
        else if (name == "animation")
            object = ObjectSmartPointer<MoviePlayerObject>(new MoviePlayerAnimation(element, frameCount));
        else if (name == "text")
            object = ObjectSmartPointer<MoviePlayerObject>(new MoviePlayerText(element, frameCount));
        else
            ASSERT_TEXT(false, "the movie object <" + name + "> is none of <picture>, <effect>, <animation> or <text>");
        // The list runs against the file's order: A, B, C are kept as C, B, A. Draw walks it
        // backwards, so C is painted last, on top, while Update and FindObject start with C.
        if (object != NULL)
            _objects.push_front(object);
    }
}

void MoviePlayerControl::AdvanceTime(float dt)
{
    if (_elapsed != _duration) {
        _elapsed += dt;
        // The clamp makes the equality test above hold on the next call: with a duration of 2, 1.9
        // + 0.3 becomes 2 and the position 1. The objects get that last position once before the
        // movie restarts or ends.
        if (_elapsed > _duration)
            _elapsed = _duration;
        _position = _elapsed / _duration;
    } else if (_repeat) {
        _elapsed = 0;
        _position = 0;
        _loaded = true;
    } else {
        Finish();
    }
}

void MoviePlayerControl::Update(float dt)
{
    if (!_loaded)
        return;
    // If this ends the movie, the list is already empty when it is copied, and no object is
    // updated.
    AdvanceTime(dt);
    // A copy: a script or a trigger never changes the list, but Finish may.
    std::list<ObjectSmartPointer<MoviePlayerObject>> objects = _objects;
    for (const ObjectSmartPointer<MoviePlayerObject>& object : objects) {
        // The script runs ahead of the object's own update, so that what it writes for this
        // position is there in time.
        if (_hasScript && !_luaBlocked)
            object->RunLua(_luaState, _position);
        object->GetInterpolator().SetTime(_position);
        object->Update(dt);
    }
}

void MoviePlayerControl::Draw()
{
    if (!_loaded)
        return;
    RenderDevice& device = GetRenderDevice();
    if (!_transparent) {
        Point at = GetScreenPos();
        device.EnableTexture(false);
        device.PushColor(BACKGROUND);
        device.DrawRect(at.x, at.y, BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
        device.PopColor();
        device.EnableTexture(true);
    }
    // Only the objects are held to this rectangle; the background above is drawn before it
    // applies.
    device.PushClipRect(_clipRect, ClipSides::ALL);
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it)
        (*it)->DrawTransformed();
    device.PopClipRect();
}

void MoviePlayerControl::Finish()
{
    _loaded = false;
    _elapsed = 0;
    _position = 0;
    _objects.clear();
}

ObjectWeakPointer<MoviePlayerObject> MoviePlayerControl::FindObject(const std::string& id) const
{
    // If an id occurs twice, the object written later in the file is found.
    for (const ObjectSmartPointer<MoviePlayerObject>& object : _objects)
        if (object->GetId() == id)
            return object;
    return ObjectWeakPointer<MoviePlayerObject>();
}
