/*
 * Puts the value of a stored variable in place of a reference to it inside a text. The reference
 * is split into kind, name and optional default, and the kind chooses the storage call; int values
 * are written back as text.
 */
#include "game/controls/containers/VariableDrivenSwitchControl.h"

#include "game/storage/store/PermanentStorage.h"

namespace {

const char* const UNKNOWN_KIND = "!\"unrecognised data type\"";

// "%d" of a default text; one that is no number counts as 0.
int ReadDefaultInt(const std::string& text)
{
    int value = 0;
    Int::Scan(text, value);
    return value;
}

} // namespace

void ExpandVariableReference(std::string& text)
{
    std::string::size_type pos1 = text.find('#');
    if (pos1 == std::string::npos)
        return;
    std::string::size_type pos2 = text.find('#', pos1 + 1);
    if (pos2 == std::string::npos)
        return;
    // From "level-#local-int:world/1#-done" this takes "local-int:world/1": kind "local-int", name
    // "world", default "1". A stored 3 makes the text "level-3-done".
    std::string reference = text.substr(pos1 + 1, pos2 - pos1 - 1);
    std::string::size_type pos3 = reference.find(':');
    // Once two '#' are found, a missing ':' or an unknown kind is a failed check, and the text
    // keeps its reference.
    ASSERT(pos3 != std::string::npos);
    if (pos3 == std::string::npos)
        return;
    std::string::size_type slash = reference.find('/');
    std::string kind = reference.substr(0, pos3);
    std::string name;
    std::string defaultText;
    if (slash == std::string::npos) {
        name = reference.substr(pos3 + 1);
    } else {
        // A '/' before the ':' leaves no name rather than a negative length.
        name = slash > pos3 ? reference.substr(pos3 + 1, slash - pos3 - 1) : std::string();
        defaultText = reference.substr(slash + 1);
    }
    std::string value;
    if (kind == "local-string")
        value = PermanentStorage::GetLocalStringOrDef(name, defaultText);
    else if (kind == "local-int")
        value = IntToString(PermanentStorage::GetLocalIntOrDef(name, ReadDefaultInt(defaultText)));
    else if (kind == "global-string")
        value = PermanentStorage::GetGlobalStringOrDef(name, defaultText);
    else if (kind == "global-int")
        value = IntToString(PermanentStorage::GetGlobalIntOrDef(name, ReadDefaultInt(defaultText)));
    else {
        ASSERT_TEXT(false, UNKNOWN_KIND);
        return;
    }
    // The + 1 takes the closing '#' away as well. The inserted value is not searched for further
    // references.
    text.replace(pos1, pos2 - pos1 + 1, value);
}
