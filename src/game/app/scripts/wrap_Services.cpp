#include "game/app/scripts/wrap_Services.h"

#include "game/app/frame/Application.h"
#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/failure/Assert.h"
#include "game/core/time/ControllerManager.h"

#include <boost/bind/placeholders.hpp>
#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>
#include <lua.hpp>

#include <string>

namespace {

// Interface sounds from scripts play as the buttons' do: centred, once.
constexpr int DEFAULT_PAN = -101;

void PlaySample(Sound::SoundSystemImpl& sound, const std::string& name) { sound.PlaySample(name, DEFAULT_PAN, false); }

// The global name of the function at the top of the stack, or "".
std::string GlobalNameOf(lua_State* L)
{
    const int function = lua_gettop(L);
    std::string name;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_rawequal(L, -1, function)) {
            name = lua_tostring(L, -2);
            lua_pop(L, 2);
            break;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return name;
}

// The script's function that called, and the line of the call: an end of
// the game that nobody meant names what asked for it. A function the program
// called has no name from its caller: it is found among the globals.
std::string CallingScriptPlace()
{
    lua_State* L = ScriptMap::GetLuaState();
    lua_Debug frame;
    for (int level = 1; L != nullptr && lua_getstack(L, level, &frame) != 0; ++level) {
        lua_getinfo(L, "Slnf", &frame);
        std::string name = frame.name != nullptr ? std::string(frame.name) : GlobalNameOf(L);
        lua_pop(L, 1);
        if (frame.currentline <= 0)
            continue;
        if (name.empty())
            name = "the function of line " + std::to_string(frame.linedefined);
        return name + " (" + frame.short_src + ":" + std::to_string(frame.currentline) + ")";
    }
    return "no script function";
}

void CloseApplication()
{
    GetLog().WriteInfo("Asked to end by the script's CloseApplication() in " + CallingScriptPlace(), "blue");
    ASSERT(Core::appInstance != NULL);
    if (Core::appInstance)
        Core::appInstance->RequestQuit();
}

void LoadResource(const std::string& fileName) { GetResourceManager().LoadResourceFile(fileName); }

void LoadText(const std::string& fileName) { GetResourceManager().LoadText(fileName); }

// Scripts load and drop the textures of a screen by group name.
void UploadResourceGroup(const std::string& group) { GetResourceManager().UploadResourceGroup(group); }
void ReleaseResourceGroup(const std::string& group) { GetResourceManager().ReleaseResourceGroup(group); }

} // namespace

void BindServicesLua(lua_State* L)
{
    using namespace luabind;
    using Sound::SoundSystemImpl;
    module(
        L)[class_<Message>("Message")
               .def(constructor<const std::string&>())
               .def(constructor<const std::string&, const std::string&>())
               .def(constructor<const std::string&, int>())
               .def("is", static_cast<bool (Message::*)(const std::string&) const>(&Message::is))
               .def("is", static_cast<bool (Message::*)(const std::string&, const std::string&) const>(&Message::is)),
           class_<Core::ControllerManager>("ControllerManager")
               .def("addController", &Core::ControllerManager::addController, adopt(boost::placeholders::_2)),
           class_<IController>("IController"),
           class_<SoundSystemImpl>("SoundSystem")
               .def("PlaySample", &PlaySample)
               .def("FadeInTrack", &SoundSystemImpl::FadeInTrack)
               .def("FadeOutTrack", &SoundSystemImpl::FadeOutTrack)
               .def("FadeOutAllTracks", &SoundSystemImpl::FadeOutAllTracks)
               .def("DelayPlayTrack", &SoundSystemImpl::DelayPlayTrack)
               .def("PlayTrack", &SoundSystemImpl::PlayTrack)
               .def("SetSoundVolume", &SoundSystemImpl::SetSoundVolume)
               .def("SetMusicVolume", &SoundSystemImpl::SetMusicVolume)
               .def("SetLowVolumeTime", &SoundSystemImpl::SetLowVolumeTime),

           def("GetResourceString", &GetStringResource), def("IsReceiver", &MessageServer::IsReceiver),
           def("SendMessageReply", &MessageServer::SendMessageReply), def("SendMessage", &MessageServer::SendMessage),
           def("CloseApplication", &CloseApplication), def("LoadText", &LoadText), def("LoadResource", &LoadResource),
           def("UploadResourceGroup", &UploadResourceGroup), def("ReleaseResourceGroup", &ReleaseResourceGroup)];
    // The engine's own objects: Lua refers to them and never owns them.
    globals(L)["Sound"] = &Sound::GetSoundSystem();
    globals(L)["kernel"] = &Core::GetControllerManager();
}
