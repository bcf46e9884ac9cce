#pragma once
#include <map>
#include <string>

// What a movie script's per-object function may change for one update: offsets
// added to the object's tracks when it is drawn, and voice lines to schedule.
struct MoviePlayerLuaObject {
    float x = 0;
    float y = 0;
    float xZoom = 1;
    float yZoom = 1;
    float angle = 0;
    std::string id;
    std::map<float, std::string> voices;

    MoviePlayerLuaObject() = default;
    explicit MoviePlayerLuaObject(const std::string& objectId) : id(objectId) {}

    // An equal time takes the new name.
    void AddVoiceSync(float time, const std::string& name) { voices[time] = name; }
};
