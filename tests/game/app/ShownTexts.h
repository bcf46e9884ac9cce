#pragma once
// The words the controls of the screen shown now lay out, as the tree holds
// them (not as the device draws them, in whatever pieces).
#include "game/controls/forms/StaticTextControl.h"
#include "game/gui/text/StaticTextDiv.h"
#include "game/gui/text/StaticTextLine.h"
#include "game/gui/text/StaticTextSpan.h"
#include "game/gui/tree/ControlContainer.h"

#include <string>

namespace showntexts {

inline void AddWords(const StaticTextDivOrLine& part, std::string& words)
{
    if (auto* div = dynamic_cast<const StaticTextDiv*>(&part)) {
        for (const auto& line : div->GetLines())
            AddWords(*line.operator->(), words);
    } else if (auto* line = dynamic_cast<const StaticTextLine*>(&part)) {
        words += words.empty() ? "" : " / ";
        for (const auto& span : line->GetSpans())
            if (auto* plain = dynamic_cast<const StaticTextSpan*>(span.operator->()))
                words += plain->GetText();
    }
}

// The words of a static text as last laid out, its lines parted by slashes.
inline std::string Words(const StaticTextControl& text)
{
    std::string words;
    for (const auto& div : text.GetDivs())
        AddWords(*div.operator->(), words);
    return words;
}

inline void AddShown(ObjectWeakPointer<Control> control, std::string& texts)
{
    if (control == NULL)
        return;
    if (auto* text = dynamic_cast<StaticTextControl*>(control.operator->()))
        texts += Words(*text) + "|";
    control->ForEachShownChild([&texts](ObjectWeakPointer<Control> child) { AddShown(child, texts); });
}

// Every static text of the current tree's shown controls, each followed by "|".
inline std::string Shown()
{
    std::string texts;
    ObjectSmartPointer<ControlContainer> root = ControlContainer::GetCurrent();
    if (root != NULL)
        AddShown(root->GetRoot(), texts);
    return texts;
}

} // namespace showntexts
