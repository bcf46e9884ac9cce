/*
 * Sets up the cartoon in a fixed sequence and draws its layers clipped to the window. The
 * constructor loads and publishes the set, runs the script file, adds the player and calls the
 * script's start function. From then on the player moves the layers on, and Draw only reads them.
 */
#include "game/controls/animation/LayeredAnimation.h"

#include "game/app/scripts/ScriptMap.h"
#include "game/controls/animation/LayeredAnimationPlayer.h"
#include "game/core/time/ControllerManager.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

LayeredAnimation::LayeredAnimation(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _layerSet(std::make_shared<LayerSet>())
{
    // The window is laid out for this one place, whatever the screen says.
    _position = Point(LEFT, BOTTOM);
    {
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead("mults.xml"));
        ObjectWeakPointer<XmlElement> root = document->GetRootElement();
        if (root != NULL)
            _layerSet->Load(root->GetFirstChildElement("LayerSet"));
    }
    // Runs after the set is published, so the file can already use the global, and before the
    // player is made, whose constructor calls "AnimationReset".
    ScriptMap::RunFile("mult.lua");
    // The manager gives the player its first update, with dt 0, at its next merge.
    Core::GetControllerManager().addController(new LayeredAnimationPlayer(_layerSet));
    ScriptMap::CallLuaFunction("AnimationInit");
}

void LayeredAnimation::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(_position.x), float(_position.y), 0);
    device.PushClipRect(Rect(0, 0, WIDTH, HEIGHT), ClipSides::ALL);
    for (const std::shared_ptr<AnimLayer>& layer : _layerSet->GetLayers())
        layer->Draw();
    device.PopClipRect();
    device.PopMatrix();
}
