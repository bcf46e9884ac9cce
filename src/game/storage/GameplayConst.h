#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/store/PermanentVariableSet.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <string>

// The gameplay constants: a read-only variable set filled from a data file whose
// root element holds "Variable" elements. Never saved; nobody listens to it, and
// reading it needs no loaded store.
//
// The data names the file with a "GameplayConst" definition element. The class
// that the definition factory builds for it is this one: it will take the
// definition base and a constructor that calls LoadFromDefinition, while the
// getters below stay as they are (scripts reach them under the same names).
class GameplayConst {
public:
    static int GetInt(const std::string& name);
    static float GetFloat(const std::string& name);
    static bool GetBool(const std::string& name);
    static std::string GetString(const std::string& name);

    // Replaces the constants by those of the XML file.
    static void LoadFromFile(const std::string& fileName);
    // For the "GameplayConst" definition element: loads the file its attribute
    // "filename" names. A later definition replaces the constants of an earlier one.
    static void LoadFromDefinition(ObjectWeakPointer<XmlElement> definitionXml);

    // The program-wide set behind the getters.
    static const PermanentVariableSet& GetConstants() { return _gameplayConstants; }

private:
    static PermanentVariableSet& _gameplayConstants;
};
