#pragma once

struct lua_State;
class LayerSet;

// Script names of the layered animation: the classes "LayerSet", "AnimLayer"
// and "LayerObject" (every kind of object is seen as the last).
void BindLayeredAnimationLua(lua_State* L);

// Stores the set's tables in the global named after it: a table per layer
// name, "layer" first and then the objects by name, so that an object named
// "layer" hides the layer and a later name replaces an earlier one.
void PublishLayerSet(const LayerSet& layerSet);
