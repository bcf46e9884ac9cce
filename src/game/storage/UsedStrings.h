#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <set>
#include <string>

// In development mode (the global bool "dev"), the names of the string resources
// and templates in use, kept in an XML file: root "strings", one "string"
// element with the attribute "id" per name. Outside development mode it records
// and writes nothing.
class UsedStrings : public virtual Interface {
public:
    // Reads the names already in the file, when there is one and "dev" is on.
    explicit UsedStrings(const std::string& fileName);

    void AddString(const std::string& name);
    void Save();

    const std::set<std::string>& GetStrings() const { return _strings; }

private:
    std::set<std::string> _strings;
    std::string _fileName;
    ObjectSmartPointer<PermanentVariableOrDef<Global, bool>> _isDev;
};
