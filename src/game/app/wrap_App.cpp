#include "game/app/wrap_App.h"

#include "game/core/TimeCounter.h"

#include <luabind/luabind.hpp>

void BindAppLua(lua_State* L)
{
    using namespace luabind;
    module(L)[
        class_<TimeCounter>("TimeCounter")
            .def(constructor<const std::string&>())
            .def("WriteToLog", &TimeCounter::WriteToLog)
    ];
}
