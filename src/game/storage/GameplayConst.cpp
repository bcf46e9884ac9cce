#include "game/storage/GameplayConst.h"

#include "game/core/ObjectSmartPointer.h"
#include "game/storage/XmlDocumentRead.h"

namespace GameplayConst {

PermanentVariableSet& GetConstants()
{
    static PermanentVariableSet _gameplayConstants;
    return _gameplayConstants;
}

int GetInt(const std::string& name) { return GetConstants().GetInt(name); }
float GetFloat(const std::string& name) { return GetConstants().GetFloat(name); }
bool GetBool(const std::string& name) { return GetConstants().GetBool(name); }
std::string GetString(const std::string& name) { return GetConstants().GetString(name); }

void LoadFromFile(const std::string& fileName)
{
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(fileName));
    PermanentVariableSet& constants = GetConstants();
    constants = PermanentVariableSet();
    constants.LoadFromXml(document->GetRootElement());
}

void LoadFromDefinition(ObjectWeakPointer<XmlElement> definitionXml)
{
    LoadFromFile(definitionXml->GetStringAttribute("filename"));
}

} // namespace GameplayConst
