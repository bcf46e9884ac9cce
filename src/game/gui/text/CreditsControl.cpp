/*
 * Reads a column of credits items from XML once and then scrolls it. The constructor finds the
 * item list, in the "text" child or in a named template, and ReadItems turns it into _items with a
 * height for each entry. Update moves _offset, and Draw lays the items out downwards from it and
 * resets it after a full pass. The y axis points up here.
 */
#include "game/gui/text/CreditsControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cctype>

namespace {

const float DEFAULT_HEIGHT_FACTOR = 1.0f;
const float DEFAULT_SPEED = 1.0f;
const char* const BLANK_PREFIX = "blank";
const int LEFT_ALIGNED = 0;

// The pixels of a "blankN" name; every character after the word must be a digit.
bool ReadBlankHeight(const std::string& name, float& height)
{
    std::string digits = name.substr(std::string(BLANK_PREFIX).length());
    if (digits.empty())
        return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    // Nine digits at most are converted, which keeps the number within a 32-bit long: "blank40"
    // gives 40.
    height = float(std::stol(digits.substr(0, 9)));
    return true;
}

} // namespace

CreditsControl::CreditsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> text = xe->GetFirstChildElement("text");
    float heightFactor = text->GetFloatAttributeOrDef("height", DEFAULT_HEIGHT_FACTOR);
    _speed = text->GetFloatAttributeOrDef("speed", DEFAULT_SPEED);
    if (text->HasAttribute("resourceName")) {
        ObjectWeakPointer<XmlElement> content = TemplateLib::GetTemplate(text->GetStringAttribute("resourceName"));
        // The template is shared and gets no changes here, so it must already be free of
        // placeholders.
        TemplateLib::CheckFullyInstantiated(content);
        ReadItems(content, heightFactor);
    } else {
        ReadItems(text, heightFactor);
    }
}

void CreditsControl::ReadItems(ObjectWeakPointer<XmlElement> text, float heightFactor)
{
    RenderDevice& device = GetRenderDevice();
    for (ObjectWeakPointer<XmlElement> child = text->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        std::string name = child->GetName();
        CreditsItem item;
        if (name == "line") {
            item.font = child->GetStringAttribute("font");
            item.text = child->HasAttribute("resourceName")
                            ? GetResourceManager().GetString(child->GetStringAttribute("resourceName"))
                            : child->GetText();
            // Heights are fixed at load time, and heightFactor applies to text lines only, not to
            // pictures or gaps.
            item.height = float(device.GetFontHeight(item.font)) * heightFactor;
        } else if (name == "image") {
            item.texture = GetResourceManager().GetTexture(child->GetStringAttribute("texture"));
            item.height = float(item.texture->GetRect().height);
        } else if (name.compare(0, std::string(BLANK_PREFIX).length(), BLANK_PREFIX) == 0) {
            bool hasDigits = ReadBlankHeight(name, item.height);
            ASSERT_TEXT(hasDigits, "a gap gives its height: blank followed by digits, not \"" + name + "\"");
        } else {
            ASSERT_TEXT(false, "false (credits item \"" + name + "\")");
            // An unknown element is skipped and takes up no room in the column.
            continue;
        }
        _items.push_back(item);
    }
}

float CreditsControl::GetColumnHeight() const
{
    float height = 0;
    for (const CreditsItem& item : _items)
        height += item.height;
    return height;
}

void CreditsControl::Update(float dt) { _offset += dt * _speed; }

void CreditsControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    device.Translate(float(screen.x), float(screen.y) + _offset, 0);
    // y is the bottom edge of the current item, so the height is subtracted before drawing. Items
    // of 20 and 30 pixels are drawn at -20 and -50, and the column starts again once _offset
    // exceeds 50.
    float y = 0;
    for (CreditsItem& item : _items) {
        y -= item.height;
        if (item.texture != NULL) {
            // Half the width to the left of the control's x, which centres the picture there.
            item.texture->DrawAtF(-float(item.texture->GetRect().width) * 0.5f, y);
        } else if (!item.text.empty()) {
            device.SetFont(item.font);
            // The text is centred by hand: it is left-aligned but starts half its width to the
            // left.
            int halfWidth = device.GetTextWidth(item.font, item.text) / 2;
            device.DrawString(-halfWidth, static_cast<int>(y), item.text, 1.0f, LEFT_ALIGNED, false);
        }
    }
    device.PopMatrix();
    // The column's bottom has risen above the control: start again below it.
    if (y + _offset > 0)
        _offset = 0;
}
