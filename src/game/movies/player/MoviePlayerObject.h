#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/movies/player/MoviePlayerLuaObject.h"
#include "game/movies/tracks/ObjectInterpolator.h"

#include <map>
#include <string>

class Trigger;
class XmlElement;
struct lua_State;

// One object of a movie: its tracks and triggers, its visibility and its
// script record. Subclasses draw the object's own picture and advance it.
class MoviePlayerObject : public virtual Object {
public:
    // The smallest zoom used, so that a zoom key of 0 never collapses the matrix.
    static constexpr float MIN_ZOOM = 0.001f;

    MoviePlayerObject(ObjectWeakPointer<XmlElement> element, const char* elementName);
    ~MoviePlayerObject() noexcept(false) override;

    // The picture with its own lower-left corner at (0, 0) of the current transform.
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    // A command other than "show" and "hide"; false when the object does not know it.
    virtual bool ApplyCommand(const Trigger&) { return false; }
    virtual void AddVoiceSync(const std::map<float, std::string>&) {}

    bool ApplyTrigger(const Trigger* trigger);
    // Placed, turned, zoomed and tinted by the tracks at the current time and
    // the script's offsets; an error line follows when the script failed.
    void DrawTransformed();
    // The object's script function with the movie position (0..1); a failure
    // marks the object and no further call is made for it.
    void RunLua(lua_State* L, float position);

    ObjectInterpolator& GetInterpolator() { return *_interpolator.GetUnchecked(); }
    const std::string& GetId() const { return _id; }
    bool IsVisible() const { return _visible; }
    bool HasLuaFailed() const { return _luaFailed; }
    const MoviePlayerLuaObject& GetLuaRecord() const { return _luaRecord; }

    // Track values at the interpolator's time.
    float GetX() const { return Track().X().GetValue(Time()); }
    float GetY() const { return Track().Y().GetValue(Time()); }
    float GetCenterX() const { return Track().CenterX().GetValue(Time()); }
    float GetCenterY() const { return Track().CenterY().GetValue(Time()); }
    float GetAngle() const { return Track().Angle().GetValue(Time()); }
    float GetXZoom() const;
    float GetYZoom() const;

protected:
    // Made by the subclass once it is far enough built to receive triggers.
    void SetInterpolator(ObjectSmartPointer<ObjectInterpolator> interpolator) { _interpolator = interpolator; }
    const ObjectInterpolator& Track() const { return *_interpolator.GetUnchecked(); }
    float Time() const { return _interpolator.GetUnchecked()->GetTime(); }

private:
    void DrawLuaError();

    ObjectSmartPointer<ObjectInterpolator> _interpolator;
    bool _visible = true;
    std::string _id;
    bool _luaFailed = false;
    std::string _luaFunction;
    MoviePlayerLuaObject _luaRecord;
};
