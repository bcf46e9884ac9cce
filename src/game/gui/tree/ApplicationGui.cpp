#include "game/gui/tree/ApplicationGui.h"

#include "game/app/scripts/ScriptMap.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/WindowInput.h"
#include "game/gui/factory/wrap_Gui.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/ControlContainer.h"

void ApplicationGui::Install()
{
    static ApplicationGui gui;
    SetGuiFrame(&gui);
    ScriptMap::AddBindings(&BindGuiLua);
}

IWindowInput& ApplicationGui::GetWindowInput() { return ::GetWindowInput(); }

void ApplicationGui::SetCursor(ObjectWeakPointer<Cursor> cursor) { MouseMoveEvent::SetCursor(cursor); }

// The local link holds the tree for the whole entry, so a handler inside it
// that loads the next tree does not free the one its own code runs in.
void ApplicationGui::Update(float dt)
{
    ObjectSmartPointer<ControlContainer> root = ControlContainer::GetCurrent();
    if (root != NULL)
        root->Update(dt);
}

void ApplicationGui::Draw()
{
    ObjectSmartPointer<ControlContainer> root = ControlContainer::GetCurrent();
    if (root != NULL)
        root->Draw();
}

FPoint ApplicationGui::GetMousePosition()
{
    Point position = ::GetWindowInput().GetMousePos();
    return FPoint(position.x, position.y);
}

void ApplicationGui::ReleaseTree() { ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer>()); }

void ApplicationGui::ReleaseCaches() { TemplateLib::ClearTemplateCache(); }
