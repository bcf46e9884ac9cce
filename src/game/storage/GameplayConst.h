#pragma once
#include "game/core/ObjectWeakPointer.h"
#include "game/storage/PermanentVariableSet.h"
#include "game/storage/XmlElement.h"

#include <string>

// The gameplay constants: a read-only variable set filled from a data file whose
// root element holds "Variable" elements. Never saved; nobody listens to it.
namespace GameplayConst {

int GetInt(const std::string& name);
float GetFloat(const std::string& name);
bool GetBool(const std::string& name);
std::string GetString(const std::string& name);

// The program-wide set behind the getters.
PermanentVariableSet& GetConstants();

// Replaces the constants by those of the XML file.
void LoadFromFile(const std::string& fileName);
// For the "GameplayConst" definition element: loads the file its attribute
// "filename" names. A later definition replaces the constants of an earlier one.
void LoadFromDefinition(ObjectWeakPointer<XmlElement> definitionXml);

} // namespace GameplayConst
