#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <initializer_list>
#include <limits>
#include <string>

class XmlElement;

// One attribute that the game reads from an entry of a player's stored tank
// layout, and the limits within which it can make and draw what it reads
// there: the reader of a stored entry checks the entry's fields against them
// before the entry is made, and mends or leaves out what falls outside.
struct StoredField {
    enum class Kind {
        // A whole number, as the game writes an int.
        WHOLE,
        // A finite number.
        NUMBER,
        // true or false.
        BOOL,
        // Any text but the empty one.
        TEXT,
        // The id of a picture the resources hold.
        PICTURE,
        // The name of a particle effect the effect library holds.
        EFFECT,
    };

    static constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

    const char* attribute;
    Kind kind;
    // Absent, a required field is wrong; an optional one takes its default.
    bool required;
    // A number lies in least <= value < beyond.
    double least = -NO_LIMIT;
    double beyond = NO_LIMIT;
};

// A place or an offset in the scene, in pixels: it must lie within the reach
// either way of the scene's origin in which the tank takes a depth from a
// place, and beyond which nothing is ever seen.
StoredField SceneCoordinate(const char* attribute, StoredField::Kind kind, bool required = true);

// What is wrong with the field of the element, in words ("<fear> arc "-1"
// lies outside [0, inf)"); empty when it is sound, or optional and absent.
std::string BadStoredField(ObjectWeakPointer<XmlElement> element, const StoredField& field);
// The first of the fields that is wrong, in words; empty when all are sound.
std::string BadStoredFields(ObjectWeakPointer<XmlElement> element, std::initializer_list<StoredField> fields);
