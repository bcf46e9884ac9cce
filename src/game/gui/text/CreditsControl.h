#pragma once
#include "game/gui/text/CreditsItem.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>
#include <vector>

// The credits: a column of centred text lines, pictures and gaps that rises
// at a constant speed and starts again below the control's position once its
// bottom has passed it. The "text" child holds the column ("line" with a
// font, "image" with a texture, "blank" followed by the gap's pixels) or
// names a template that does; its "height" scales every text line's font
// height and "speed" gives pixels per second.
class CreditsControl : public MouseTransparentControl {
public:
    CreditsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    float GetOffset() const { return _offset; }
    // The height of the whole column.
    float GetColumnHeight() const;

private:
    void ReadItems(ObjectWeakPointer<XmlElement> text, float heightFactor);

    float _speed;
    float _offset = 0;
    std::vector<CreditsItem> _items;
};
