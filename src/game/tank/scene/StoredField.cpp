#include "game/tank/scene/StoredField.h"

#include "game/app/resources/ResourceManager.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/plants/BottomControl.h"

#include <cmath>
#include <sstream>

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string LimitText(double limit)
{
    std::ostringstream text;
    text << limit;
    return text.str();
}

// What the value is not, when it is not what the kind asks for; empty when it is.
std::string NotOfKind(ObjectWeakPointer<XmlElement> element, const StoredField& field, double& value)
{
    switch (field.kind) {
    case StoredField::Kind::WHOLE: {
        int number = 0;
        bool read = element->TryGetIntAttribute(field.attribute, number);
        value = number;
        return read ? "" : "is no whole number";
    }
    case StoredField::Kind::NUMBER: {
        float number = 0;
        bool read = element->TryGetFloatAttribute(field.attribute, number);
        value = number;
        return read && std::isfinite(number) ? "" : "is no finite number";
    }
    case StoredField::Kind::BOOL: {
        bool flag = false;
        return element->TryGetBoolAttribute(field.attribute, flag) ? "" : "is neither true nor false";
    }
    case StoredField::Kind::TEXT: return element->GetStringAttribute(field.attribute).empty() ? "holds no text" : "";
    case StoredField::Kind::PICTURE:
        return GetResourceManager().HasTexture(element->GetStringAttribute(field.attribute)) ? "" : "names no picture";
    case StoredField::Kind::EFFECT:
        return GetEffectLibrary().HasEffect(element->GetStringAttribute(field.attribute)) ? "" : "names no effect";
    }
    return "";
}

bool IsNumberKind(StoredField::Kind kind)
{
    return kind == StoredField::Kind::WHOLE || kind == StoredField::Kind::NUMBER;
}

} // namespace

StoredField SceneCoordinate(const char* attribute, StoredField::Kind kind, bool required)
{
    return StoredField{attribute, kind, required, -BottomControl::POSITION_LIMIT, BottomControl::POSITION_LIMIT};
}

std::string BadStoredField(ObjectWeakPointer<XmlElement> element, const StoredField& field)
{
    if (!element->HasAttribute(field.attribute))
        return field.required ? "<" + element->NameRef() + "> has no " + field.attribute : "";
    double value = 0;
    std::string wrong = NotOfKind(element, field, value);
    if (wrong.empty() && IsNumberKind(field.kind) && !(field.least <= value && value < field.beyond))
        wrong = "lies outside [" + LimitText(field.least) + ", " + LimitText(field.beyond) + ")";
    if (wrong.empty())
        return "";
    return "<" + element->NameRef() + "> " + field.attribute + " " +
           Quoted(element->GetStringAttribute(field.attribute)) + " " + wrong;
}

std::string BadStoredFields(ObjectWeakPointer<XmlElement> element, std::initializer_list<StoredField> fields)
{
    for (const StoredField& field : fields) {
        std::string bad = BadStoredField(element, field);
        if (!bad.empty())
            return bad;
    }
    return "";
}
