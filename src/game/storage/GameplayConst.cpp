#include "game/storage/GameplayConst.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"

// Never destroyed, like the store's sets: an object that reads a constant while
// it goes away at exit must still find them.
PermanentVariableSet& GameplayConst::_gameplayConstants = *new PermanentVariableSet;

int GameplayConst::GetInt(const std::string& name) { return _gameplayConstants.GetInt(name); }
float GameplayConst::GetFloat(const std::string& name) { return _gameplayConstants.GetFloat(name); }
bool GameplayConst::GetBool(const std::string& name) { return _gameplayConstants.GetBool(name); }
std::string GameplayConst::GetString(const std::string& name) { return _gameplayConstants.GetString(name); }

void GameplayConst::LoadFromFile(const std::string& fileName)
{
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(fileName));
    _gameplayConstants = PermanentVariableSet();
    _gameplayConstants.LoadFromXml(document->GetRootElement());
}

void GameplayConst::LoadFromDefinition(ObjectWeakPointer<XmlElement> definitionXml)
{
    LoadFromFile(definitionXml->GetStringAttribute("filename"));
}
