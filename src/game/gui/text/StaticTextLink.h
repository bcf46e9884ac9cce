#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/buttons/HoverPress.h"
#include "game/gui/text/StaticTextSpan.h"
#include "game/gui/text/StaticTextSpanOrLink.h"
#include "game/gui/text/TextFormat.h"

#include <string>

// A run of text that works as a button: it shows its active font while the
// pointer is over it (or while it holds the press and the pointer is back on
// it), plays a sound when it lights up and when it is pressed, and sends its
// message when a press that began on it ends on it.
class StaticTextLink : public StaticTextSpanOrLink {
public:
    // attributes: normalFontName, activeFontName, receiver, message,
    // activeSound and pressedSound, all required.
    StaticTextLink(const std::string& text, const std::string& attributes, ObjectSmartPointer<TextFormat> format);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e, bool& isMouseIn) override;
    void PrepareDraw(int& width) override { _currentSpan->PrepareDraw(width); }
    void PrepareDrawIn(int room, int& width) override { _currentSpan->PrepareDrawIn(room, width); }
    int WholeWidth() override { return _currentSpan->WholeWidth(); }
    void Draw(Point& pos) override { _currentSpan->Draw(pos); }
    void Inscribe(std::vector<FPoint>& points, Point& pos) override { _currentSpan->Inscribe(points, pos); }

    bool IsActive() const { return IsCurrent(_activeSpan); }

private:
    bool IsCurrent(const ObjectSmartPointer<StaticTextSpan>& span) const
    {
        return _currentSpan.operator->() == span.operator->();
    }
    void PlaySound(const std::string& name);

    std::string _receiver;
    std::string _message;
    ObjectSmartPointer<StaticTextSpan> _normalSpan;
    ObjectSmartPointer<StaticTextSpan> _activeSpan;
    ObjectSmartPointer<StaticTextSpan> _currentSpan;
    HoverPress _press;
    std::string _activeSound;
    std::string _pressedSound;
};
