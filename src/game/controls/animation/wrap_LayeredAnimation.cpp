/*
 * Makes layers and their objects available to Lua through luabind. BindLayeredAnimationLua
 * registers the classes, and PublishLayerSet fills plain tables with shared pointers to the live
 * layers and objects, so a script's writes land in the fields that the next Draw reads. The
 * classes have to be registered before a set is published, as luabind cannot convert an
 * unregistered type.
 */
#include "game/controls/animation/wrap_LayeredAnimation.h"

#include "game/app/scripts/ScriptMap.h"
#include "game/controls/animation/AnimLayer.h"
#include "game/controls/animation/LayerObject.h"
#include "game/controls/animation/LayerSet.h"

#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include <memory>

// The scripts share the layers and objects: one they keep stays alive after
// its animation, which no longer moves or draws it.
void BindLayeredAnimationLua(lua_State* L)
{
    using namespace luabind;
    // Do is bound through the base class but is virtual, so a command reaches the kind's own
    // override.
    module(L)[class_<LayerSet, std::shared_ptr<LayerSet>>("LayerSet").def("getLayer", &LayerSet::getLayer),
              class_<AnimLayer, std::shared_ptr<AnimLayer>>("AnimLayer")
                  .def_readwrite("x", &AnimLayer::x)
                  .def_readwrite("y", &AnimLayer::y)
                  .def_readwrite("isVisible", &AnimLayer::isVisible)
                  .def_readwrite("scale", &AnimLayer::scale)
                  .def("getObject", &AnimLayer::getObject),
              class_<LayerObject, std::shared_ptr<LayerObject>>("LayerObject")
                  .def_readwrite("x", &LayerObject::x)
                  .def_readwrite("y", &LayerObject::y)
                  .def_readwrite("rotX", &LayerObject::rotX)
                  .def_readwrite("rotY", &LayerObject::rotY)
                  .def_readwrite("isVisible", &LayerObject::isVisible)
                  .def_readwrite("scale", &LayerObject::scale)
                  .def_readwrite("angle", &LayerObject::angle)
                  .def_readwrite("color", &LayerObject::color)
                  .def("Do", &LayerObject::Do)];
}

void PublishLayerSet(const LayerSet& layerSet)
{
    lua_State* L = ScriptMap::GetLuaState();
    // Without a Lua state nothing is published, but the set keeps its layers.
    if (!L)
        return;
    luabind::object setTable = luabind::newtable(L);
    for (const std::shared_ptr<AnimLayer>& layer : layerSet.GetLayers()) {
        luabind::object layerTable = luabind::newtable(L);
        layerTable["layer"] = layer;
        for (const std::shared_ptr<LayerObject>& object : layer->GetObjects())
            layerTable[object->name] = object;
        // An object "b" of layer "a" in the set "s" is thus s.a.b to a script, and the layer
        // itself is s.a.layer.
        setTable[layer->name] = layerTable;
    }
    luabind::globals(L)[layerSet.GetName()] = setTable;
}
