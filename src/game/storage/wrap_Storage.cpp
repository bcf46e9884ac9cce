/*
 * Exposes the store to Lua scripts as two global tables of plain functions. One registration
 * expression builds both, so a script call goes straight to the C++ function with luabind
 * converting arguments and results. The local and the global names get the same set of operations
 * for each value type, while GameplayConst offers getters only, so scripts cannot change a
 * constant through it.
 */
#include "game/storage/wrap_Storage.h"

#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"

#include <luabind/luabind.hpp>

// luabind::open must have run on L before this, since module() relies on the class and function
// registries it sets up.
void BindStorageLua(lua_State* L)
{
    using namespace luabind;
    using S = PermanentStorage;
    // module(L) without a name puts both namespaces in Lua's global table. The quoted names are
    // looked up at run time, so a changed one breaks scripts without a compile error here. Each
    // signature is deduced from the function's address: overloading one of these functions needs a
    // cast to pick the version.
    module(
        L)[namespace_("PermanentStorage")
               [def("DeleteInactivePlayers", &S::DeleteInactivePlayers), def("RenamePlayer", &S::RenamePlayer),
                def("CreatePlayer", &S::CreatePlayer), def("Commit", &S::Commit),
                def("BackupActivePlayer", &S::BackupActivePlayer), def("SetActivePlayer", &S::SetActivePlayer),
                def("DoesPlayerExist", &S::DoesPlayerExist), def("GetActivePlayerName", &S::GetActivePlayerName),
                def("UndefLocalName", &S::UndefLocalName), def("IsLocalNameDefined", &S::IsLocalNameDefined),
                def("GetLocalStringOrDef", &S::GetLocalStringOrDef), def("GetLocalFloatOrDef", &S::GetLocalFloatOrDef),
                def("GetLocalBoolOrDef", &S::GetLocalBoolOrDef), def("GetLocalIntOrDef", &S::GetLocalIntOrDef),
                def("GetLocalString", &S::GetLocalString), def("GetLocalFloat", &S::GetLocalFloat),
                def("GetLocalBool", &S::GetLocalBool), def("GetLocalInt", &S::GetLocalInt),
                def("SetLocalString", &S::SetLocalString), def("SetLocalFloat", &S::SetLocalFloat),
                def("SetLocalBool", &S::SetLocalBool), def("SetLocalInt", &S::SetLocalInt),
                def("UndefGlobalName", &S::UndefGlobalName), def("IsGlobalNameDefined", &S::IsGlobalNameDefined),
                def("GetGlobalStringOrDef", &S::GetGlobalStringOrDef),
                def("GetGlobalFloatOrDef", &S::GetGlobalFloatOrDef), def("GetGlobalBoolOrDef", &S::GetGlobalBoolOrDef),
                def("GetGlobalIntOrDef", &S::GetGlobalIntOrDef), def("GetGlobalString", &S::GetGlobalString),
                def("GetGlobalFloat", &S::GetGlobalFloat), def("GetGlobalBool", &S::GetGlobalBool),
                def("GetGlobalInt", &S::GetGlobalInt), def("SetGlobalString", &S::SetGlobalString),
                def("SetGlobalFloat", &S::SetGlobalFloat), def("SetGlobalBool", &S::SetGlobalBool),
                def("SetGlobalInt", &S::SetGlobalInt)],
           namespace_(
               "GameplayConst")[def("GetString", &GameplayConst::GetString), def("GetBool", &GameplayConst::GetBool),
                                def("GetFloat", &GameplayConst::GetFloat), def("GetInt", &GameplayConst::GetInt)]];
}
