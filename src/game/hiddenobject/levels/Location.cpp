/*
 * Holds what is known of one location: its level files, how often it was played in each mode and
 * the last objects used there. The level files and the lowest stage come from the definition in
 * the constructor, while the play counts and objects are read from and written to separate
 * elements of the player's data. Mode words choose the counter and the file.
 */
#include "game/hiddenobject/levels/Location.h"

#include "game/core/failure/Assert.h"
#include "game/hiddenobject/levels/LevelModes.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

Location::Location(ObjectWeakPointer<XmlElement> xe)
    : _id(xe->GetStringAttribute("id")), _levelDive(xe->GetStringAttribute("levelDive")),
      _levelCollect(xe->GetStringAttribute("levelCollect")), _levelGold(xe->GetStringAttribute("levelGold")),
      _minStage(xe->GetIntAttribute("minStage"))
{
}

// The counter is returned by reference, so the caller can raise it in place.
int& Location::Plays(const std::string& mode)
{
    if (mode == LevelModes::SUBMERSION)
        return _classicPlays;
    if (mode == LevelModes::COLLECTOR)
        return _collectorPlays;
    if (mode == LevelModes::DIVER)
        return _diverPlays;
    if (mode == LevelModes::GOLDRUSH)
        return _goldPlays;
    ASSERT_TEXT(false, "the location \"" + _id + "\" knows no level mode \"" + mode + "\"");
    // An unknown mode still needs an int to refer to after the return. It is zeroed on each call,
    // so what one caller writes does not reach the next.
    static int nobody;
    nobody = 0;
    return nobody;
}

const std::string& Location::LevelFile(const std::string& mode) const
{
    // Diver levels use the same file as submersion ones, though their plays are counted apart.
    if (mode == LevelModes::SUBMERSION || mode == LevelModes::DIVER)
        return _levelDive;
    if (mode == LevelModes::COLLECTOR)
        return _levelCollect;
    if (mode == LevelModes::GOLDRUSH)
        return _levelGold;
    ASSERT_TEXT(false, "the location \"" + _id + "\" knows no level mode \"" + mode + "\"");
    static const std::string none;
    return none;
}

void Location::ResetPlays() { _classicPlays = _diverPlays = _goldPlays = _collectorPlays = 0; }

void Location::ReadPlaysCount(ObjectWeakPointer<XmlElement> xe)
{
    // Submersion and gold rush are stored under words other than their mode words; WritePlaysCount
    // must use the same ones.
    _classicPlays = xe->GetIntAttribute(LevelModes::STORED_CLASSIC);
    _diverPlays = xe->GetIntAttribute(LevelModes::DIVER);
    _collectorPlays = xe->GetIntAttribute(LevelModes::COLLECTOR);
    _goldPlays = xe->GetIntAttribute(LevelModes::STORED_GOLD);
}

void Location::WritePlaysCount(ObjectWeakPointer<XmlElement> xe) const
{
    xe->SetAttribute("id", _id);
    xe->SetIntAttribute(LevelModes::STORED_CLASSIC, _classicPlays);
    xe->SetIntAttribute(LevelModes::DIVER, _diverPlays);
    xe->SetIntAttribute(LevelModes::COLLECTOR, _collectorPlays);
    xe->SetIntAttribute(LevelModes::STORED_GOLD, _goldPlays);
}

void Location::ReadLastObjects(ObjectWeakPointer<XmlElement> xe)
{
    for (ObjectWeakPointer<XmlElement> object = xe->GetFirstChildElement("object"); object != NULL;
         object = object->GetNextElement("object"))
        AddLastObject(object->GetStringAttribute("objectId"));
}

void Location::WriteLastObjects(ObjectWeakPointer<XmlElement> xe) const
{
    xe->SetAttribute("id", _id);
    // The oldest goes first, so that reading the elements in turn restores the order.
    for (const std::string& id : _lastObjects) {
        ObjectSmartPointer<XmlElement> object(new XmlElement("object"));
        object->SetAttribute("objectId", id);
        xe->AddChildNode(object);
    }
}

void Location::AddLastObject(const std::string& id)
{
    // An id already in the list keeps its place: using it again does not make it newer.
    if (std::find(_lastObjects.begin(), _lastObjects.end(), id) != _lastObjects.end())
        return;
    _lastObjects.push_back(id);
    // New ids join at the back, so the oldest fall out at the front. ReadLastObjects comes through
    // here too, so a stored list that is too long is cut to its latest entries.
    while (int(_lastObjects.size()) > LAST_OBJECTS_SIZE)
        _lastObjects.pop_front();
}
