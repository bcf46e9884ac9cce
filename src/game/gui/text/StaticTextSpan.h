#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/text/StaticTextSpanOrLink.h"
#include "game/gui/text/TextFormat.h"
#include "game/storage/store/ReadVariable.h"

#include <string>
#include <vector>

// A run of text in one format. Placeholders between two '#' show stored
// values and follow them frame by frame: "active-player-name", and
// "local-int:name", "local-string:name", each with an optional "/default"
// that defines the active player's variable while it is missing. The text is
// rebuilt and measured again only when one of its parts changed.
class StaticTextSpan : public StaticTextSpanOrLink {
public:
    // attributes: a tag's attribute string (fontName, fontScale, dy), applied
    // in that order to format.
    StaticTextSpan(const std::string& text, const std::string& attributes, ObjectSmartPointer<TextFormat> format);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e, bool& isMouseIn) override;
    void PrepareDraw(int& width) override;
    void PrepareDrawIn(int room, int& width) override;
    int WholeWidth() override;
    void Draw(Point& pos) override;
    void Inscribe(std::vector<FPoint>& points, Point& pos) override;

    // The text as last shown: cut short with an ellipsis where the format's
    // width leaves no room for the whole of it.
    const std::string& GetText() const { return _text; }
    ObjectSmartPointer<TextFormat> GetFormat() const { return _format; }

private:
    void AddParts(const std::string& text);
    // Builds the whole text again when one of its parts changed.
    void Refresh();
    void AddPlaceholder(const std::string& spec);

    bool _isDrawReady = false;
    std::string _wholeText;
    int _wholeWidth = 0;
    std::string _text;
    // The room the text was last cut for (-1: none; -2: not cut since it was built).
    int _room = -2;
    int _width = 0;
    ObjectSmartPointer<TextFormat> _format;
    std::vector<ObjectSmartPointer<ReadVariable<std::string>>> _parts;
};
