#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class MoviePlayerObject;

// A command ("show", "hide", "start", "stop") that a movie object receives
// once when the movie's time passes the trigger's time.
class Trigger : public Interface {
public:
    Trigger(ObjectWeakPointer<MoviePlayerObject> parent, const std::string& command);

    void Apply();
    // Ready to be applied again: a repeating movie passes its triggers on every pass.
    void Rearm() { _applied = false; }
    const std::string& GetCommand() const { return _command; }

private:
    bool _applied = false;
    ObjectWeakPointer<MoviePlayerObject> _parent;
    std::string _command;
};
