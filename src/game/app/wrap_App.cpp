/*
 * Gives Lua scripts a time counter class and two functions for resource groups. The functions
 * fetch the resource manager at each call, so scripts need no manager object.
 */
#include "game/app/wrap_App.h"

#include "game/app/ResourceManager.h"
#include "game/core/TimeCounter.h"

#include <luabind/luabind.hpp>

namespace {

// Scripts load and drop the textures of a screen by group name.
void UploadResourceGroup(const std::string& group) { GetResourceManager().UploadResourceGroup(group); }
void ReleaseResourceGroup(const std::string& group) { GetResourceManager().ReleaseResourceGroup(group); }

} // namespace

void BindAppLua(lua_State* L)
{
    using namespace luabind;
    module(L)[
        class_<TimeCounter>("TimeCounter")
            .def(constructor<const std::string&>())
            .def("WriteToLog", &TimeCounter::WriteToLog),
        def("UploadResourceGroup", &UploadResourceGroup),
        def("ReleaseResourceGroup", &ReleaseResourceGroup)
    ];
}
