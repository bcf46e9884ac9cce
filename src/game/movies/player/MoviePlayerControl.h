#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/movies/player/MoviePlayerObject.h"

#include <list>
#include <string>

struct lua_State;

// Plays one movie: its clock, its objects stepped once per update (script call,
// track time with its triggers, own advance) and drawn clipped to the movie's
// rectangle. Each control keeps one script state for its whole life.
class MoviePlayerControl : public MouseTransparentControl {
public:
    // The background drawn under an opaque movie.
    static constexpr int BACKGROUND_WIDTH = 800;
    static constexpr int BACKGROUND_HEIGHT = 600;

    MoviePlayerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MoviePlayerControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    // The end of a movie without repeat; the base unloads it.
    virtual void Finish();

    // Replaces the movie with the one of a "movie" element.
    void Load(ObjectWeakPointer<XmlElement> root);
    float GetLength() const { return _duration; }

    bool IsLoaded() const { return _loaded; }
    float GetPosition() const { return _position; }
    bool IsLuaBlocked() const { return _luaBlocked; }
    bool HasScript() const { return _hasScript; }
    lua_State* GetLuaState() const { return _luaState; }
    // In reverse file order: the last object of the file first.
    const std::list<ObjectSmartPointer<MoviePlayerObject>>& GetObjects() const { return _objects; }
    // The object of that id, or none.
    ObjectWeakPointer<MoviePlayerObject> FindObject(const std::string& id) const;

private:
    // The movie of the element's "clip", if it names one.
    void LoadClip(ObjectWeakPointer<XmlElement> xe);
    void AdvanceTime(float dt);
    void BindScript(const std::string& path);
    void ReadObjects(ObjectWeakPointer<XmlElement> objects, int frameCount);

    bool _loaded = false;
    std::list<ObjectSmartPointer<MoviePlayerObject>> _objects;
    float _duration = 0;
    float _elapsed = 0;
    float _position = 0;
    Rect _clipRect;
    lua_State* _luaState = nullptr;
    bool _luaBlocked = true;
    bool _hasScript = false;
    bool _repeat = false;
    bool _transparent = false;
    // The registry's generation after this control's last load; it clears the
    // registry at its end only while the content is still its own.
    unsigned _loadedGeneration = 0;
    bool _loadedRegistry = false;
};
