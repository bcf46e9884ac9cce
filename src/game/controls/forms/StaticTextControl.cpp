/*
 * Builds a column of text blocks from the "div" elements and passes drawing, mouse events and
 * outline fitting on to them. No layout is stored: each pass starts from the control's screen
 * position and works out the places of the divs anew.
 */
#include "game/controls/forms/StaticTextControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/text/StaticTextDiv.h"
#include "game/storage/xml/nodes/XmlElement.h"

StaticTextControl::StaticTextControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : InscribableControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> divXml = xe->GetFirstChildElement("div");
    ASSERT(divXml != NULL);
    for (; divXml != NULL; divXml = divXml->GetNextElement("div"))
        _divs.push_back(ObjectSmartPointer<StaticTextDiv>(new StaticTextDiv(divXml)));
}

StaticTextControl::~StaticTextControl() noexcept(false) { _divs.clear(); }

void StaticTextControl::Draw()
{
    Point pos = GetScreenPos();
    // All divs share one `pos`: each draws there and moves it down to where the next one begins.
    for (auto& div : _divs)
        div->Draw(pos);
}

void StaticTextControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The links test the mouse from the bottom up, as the divs lay out from
    // the top down: first find the bottom.
    Point pos = GetScreenPos();
    for (auto& div : _divs)
        div->SkipDown(pos);
    // Starting from the bottom, each div brings `pos` back up to its own top, which is the bottom
    // of the div above.
    for (auto i = _divs.rbegin(); i != _divs.rend(); ++i)
        (*i)->OnMouseMove(pos, e);
}

void StaticTextControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // Unlike a move, a press reaches the divs without a layout position.
    for (auto i = _divs.rbegin(); i != _divs.rend(); ++i)
        (*i)->OnMouseDown(e);
}

void StaticTextControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    for (auto i = _divs.rbegin(); i != _divs.rend(); ++i)
        (*i)->OnMouseUp(e);
}

void StaticTextControl::Inscribe(std::vector<FPoint>& points)
{
    Point pos = GetScreenPos();
    for (auto& div : _divs)
        div->Inscribe(points, pos);
}
