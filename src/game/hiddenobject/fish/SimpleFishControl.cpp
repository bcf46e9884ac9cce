/*
 * Wraps a FishBase as a screen control: the constructor builds and initialises the fish from the
 * control's child element, and Update and Draw pass on to it.
 */
#include "game/hiddenobject/fish/SimpleFishControl.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

SimpleFishControl::SimpleFishControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> fish = xe->GetFirstChildElement("FishBase");
    ASSERT_TEXT(fish != NULL, "element <" + xe->GetName() + "> has no child <FishBase>, which it needs" + xe->Place());
    _fish = std::make_unique<FishBase>(fish);
    _fish->Init();
}

SimpleFishControl::~SimpleFishControl() noexcept(false) {}

void SimpleFishControl::Update(float dt) { _fish->Update(dt); }

void SimpleFishControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    // The fish is drawn relative to the control, so the matrix is moved to the control's screen
    // position first and restored afterwards.
    device.PushMatrix();
    device.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    _fish->Draw();
    device.PopMatrix();
}
