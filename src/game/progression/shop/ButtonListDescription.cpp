// The hovered item's description balloon and the guide picture beside it.
#include "game/progression/shop/ButtonList.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/ShopPanelReceivers.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"

#include <algorithm>

namespace {

const char* const OVER_SCREEN = ShopPanelReceivers::OVER_SCREEN_NAME;
const char* const DESCRIPTION = ShopPanelReceivers::DESCRIPTION_NAME;
const char* const BALLOON_TEMPLATE = "tavo-template";
const char* const NAME_FONT = "name_of_items";
const char* const DESCRIPTION_FONT = "tutorial";
const char* const PRICE_FONT = "price_gold";
constexpr int MIN_BALLOON_WIDTH = 190;
constexpr int NAME_MARGIN = 10;
constexpr int DESCRIPTION_MARGIN = 20;
constexpr int NAME_SPACE = 30;
constexpr int DESCRIPTION_SPACE = 15;
constexpr int PRICE_SPACE = 10;
constexpr int STARS_SPACE = 36;
constexpr int NO_STARS_SPACE = 14;
constexpr int PRICE_Y = 38;
constexpr int UPGRADED_Y = 46;
constexpr int CONTROL_INDENT = 33;
constexpr int NAME_LIFT = 20;
constexpr int HEIGHT_TRIM = 10;
constexpr int WIDTH_FRAME = 40;

// The text of a line element: its text nodes joined.
std::string LineText(ObjectWeakPointer<XmlElement> line)
{
    std::string text;
    for (ObjectWeakPointer<XmlNode> node = line->GetFirstChildNode(); node != NULL; node = node->GetNextNode())
        if (node.IsKindOf<XmlText>())
            text += node.DynamicCast<XmlText>()->GetText();
    return text;
}

// The number of lines of a text template and its widest line in the font.
struct TextSize {
    int lines = 0;
    int widest = 0;
};

// Lines of 80 and 120 give lines = 2 and widest = 120. If execution goes on past the assert, a
// null template measures as zero by zero and the layout continues with an empty part.
TextSize Measure(ObjectWeakPointer<XmlElement> div, const std::string& font)
{
    ASSERT_TEXT(div != NULL, "xe != NULL");
    TextSize size;
    if (div == NULL)
        return size;
    for (ObjectWeakPointer<XmlElement> line = div->GetFirstChildElement("line"); line != NULL;
         line = line->GetNextElement("line")) {
        ++size.lines;
        size.widest = std::max(size.widest, GetRenderDevice().GetTextWidth(font, LineText(line)));
    }
    return size;
}

// A text control of the template's lines in the font, placed later.
ObjectSmartPointer<XmlElement> TextControl(ObjectSmartPointer<XmlElement> div, const std::string& font)
{
    ObjectSmartPointer<XmlElement> control(new XmlElement("StaticTextControl"));
    control->SetAttribute("fontName", font);
    if (div != NULL)
        control->AddChildNode(div);
    return control;
}

// A control stands where its "position" child puts it; attributes of its
// own would leave it at the balloon's corner.
void Place(ObjectWeakPointer<XmlElement> control, int x, int y)
{
    ObjectSmartPointer<XmlElement> position(new XmlElement("position"));
    position->SetIntAttribute("x", x);
    position->SetIntAttribute("y", y);
    control->AddChildNode(position);
}

} // namespace

// Measures the texts and makes their controls, places them once the full height is known, then
// hands the finished element to the over-screen holder through a temporarily registered template.
void ButtonList::ShowDescription()
{
    // The index test has to come before the item lookup below; -1 or another negative value means
    // that there is no hovered item.
    if (_hovered < 0 || _slideTimer != NULL || _inTutorial->GetValue())
        return;
    int tab = CurrentTab();
    const ShopItem& item = _content.items[tab][_hovered];
    // The old balloon goes first, so if the template is missing the holder stays empty and does
    // not keep the previous item's text.
    MessageServer::SendMessage(OVER_SCREEN, InstanceHolderReceiver::CLEAR_CHILDREN);
    ObjectSmartPointer<XmlElement> balloon = TemplateLib::TryGetTemplate("ShopItemDescription", true);
    if (balloon == NULL)
        return;
    ObjectSmartPointer<XmlElement> children(new XmlElement("children"));
    // Attached while still empty; the controls added to children later become part of the balloon
    // through the same element.
    balloon->AddChildNode(children);

    RenderDevice& device = GetRenderDevice();
    ObjectSmartPointer<XmlElement> nameText = TemplateLib::TryGetTemplate(item.id + "Name", true);
    TextSize name = Measure(nameText, NAME_FONT);
    int nameHeight = name.lines * device.GetFontHeight(NAME_FONT);
    // y is the running height of the balloon, increased part by part until the positions are
    // worked out from it.
    int y = nameHeight + NAME_SPACE;
    // The name's margin counts on both sides, the description's margin below is added once. A name
    // 150 wide needs 170 and so gets the minimum of 190; one 200 wide gets 220.
    int width = std::max(MIN_BALLOON_WIDTH, name.widest + 2 * NAME_MARGIN);
    ObjectSmartPointer<XmlElement> nameControl = TextControl(nameText, NAME_FONT);
    children->AddChildNode(nameControl);

    // The description is optional. Without one neither height nor control is added, and the null
    // control is tested again before placing.
    ObjectSmartPointer<XmlElement> descriptionText = TemplateLib::TryGetTemplate(item.id + "Desc", false);
    ObjectSmartPointer<XmlElement> descriptionControl;
    if (descriptionText != NULL) {
        TextSize description = Measure(descriptionText, DESCRIPTION_FONT);
        width = std::max(width, description.widest + DESCRIPTION_MARGIN);
        y += description.lines * device.GetFontHeight(DESCRIPTION_FONT) + DESCRIPTION_SPACE;
        descriptionControl = TextControl(descriptionText, DESCRIPTION_FONT);
        children->AddChildNode(descriptionControl);
    }

    // Taken only after the width is final, since the controls share this x: a width of 190 gives
    // 95 + 33 = 128.
    int x = width / 2 + CONTROL_INDENT;
    int stars = item.stars;
    bool upgraded = tab == SHOP_COMFORT && item.GetAmount() > 0;
    ASSERT_TEXT(tab >= 0 && tab < SHOP_TAB_COUNT, "false");
    ObjectSmartPointer<XmlElement> priceText = TemplateLib::TryGetTemplate(upgraded ? "Upgraded" : "Price", true);
    TextSize price = Measure(priceText, PRICE_FONT);
    ObjectSmartPointer<XmlElement> priceControl = TextControl(priceText, PRICE_FONT);
    children->AddChildNode(priceControl);
    y += price.lines * device.GetFontHeight(PRICE_FONT) + PRICE_SPACE;
    if (upgraded) {
        Place(priceControl, x, UPGRADED_Y);
        y += NO_STARS_SPACE;
        // Besides hiding the stars, -1 skips the [cost] and [priceFont] texts below, because the
        // "Upgraded" text has taken the price's place.
        stars = -1;
    } else {
        Place(priceControl, x, PRICE_Y);
        y += stars >= 0 ? STARS_SPACE : NO_STARS_SPACE;
    }
    // Name and description are placed back from the finished height. A one-line name 20 high gives
    // 50, two description lines of 15 make it 95, a price line of 20 makes it 125 and the stars
    // 161. The name then stands at 141, the description at 111, and [height] is 151.
    Place(nameControl, x, y - NAME_LIFT);
    if (descriptionControl != NULL)
        Place(descriptionControl, x, y - (nameHeight + NAME_SPACE));

    // The registration has to last until CREATE_TOP_INSTANCE has been sent, with the bracketed
    // texts defined before that. It is undone afterwards, which frees the name for the next
    // balloon.
    TemplateLib::RegisterTemplate(BALLOON_TEMPLATE, balloon);
    MessageServer::SendMessage(OVER_SCREEN, InstanceHolderReceiver::Template(BALLOON_TEMPLATE));
    MessageServer::SendMessage(OVER_SCREEN, InstanceHolderReceiver::DefineText("[stars]", std::to_string(stars)));
    MessageServer::SendMessage(OVER_SCREEN,
                               InstanceHolderReceiver::DefineText("[height]", std::to_string(y - HEIGHT_TRIM)));
    MessageServer::SendMessage(OVER_SCREEN,
                               InstanceHolderReceiver::DefineText("[width]", std::to_string(width + WIDTH_FRAME)));
    if (stars >= 0) {
        MessageServer::SendMessage(OVER_SCREEN,
                                   InstanceHolderReceiver::DefineText("[cost]", std::to_string(item.cost)));
        MessageServer::SendMessage(
            OVER_SCREEN,
            InstanceHolderReceiver::DefineText("[priceFont]", (Money() < item.cost ? "price_gold_red" : "price_gold")));
    }
    MessageServer::SendMessage(OVER_SCREEN, InstanceHolderReceiver::CREATE_TOP_INSTANCE);
    if (MessageServer::IsReceiver(DESCRIPTION))
        MessageServer::SendMessage(DESCRIPTION, "show");
    TemplateLib::UnregisterTemplate(BALLOON_TEMPLATE);

    if (_guideState != GUIDE_SHOWN) {
        // The timer holds the time left, so a fade-out is turned round where it stands. With a
        // FADE_TIME of 1 and 0.3 left of the fade-out, the fade-in has 0.7 to go. During the hold
        // the timer is above FADE_TIME, and max turns the negative difference into 0.
        _guideTimer = _guideState == GUIDE_FADING_OUT ? std::max(0.0f, FADE_TIME - _guideTimer) : FADE_TIME;
        _guideState = GUIDE_FADING_IN;
    }
}

// The first call starts a fade-out with a hold in front of it. A later call during that fade-out
// decides whether the hold may run on.
void ButtonList::HideDescription()
{
    if (MessageServer::IsReceiver(DESCRIPTION))
        MessageServer::SendMessage(DESCRIPTION, "hide");
    _descriptionDelay = 0.0f;
    if (_guideState == GUIDE_SHOWN || _guideState == GUIDE_FADING_IN) {
        _guideState = GUIDE_FADING_OUT;
        _guideTimer = FADE_TIME + FADE_HOLD;
        return;
    }
    // The hold survives only if the mouse moves sideways and a point NEIGHBOUR_PROBE further in
    // that direction is still inside, as on the way to a neighbouring item. Otherwise the timer is
    // cut to FADE_TIME and the fade begins at once.
    bool keep = (_previousMouse.x < _mouse.x && IsMouseIn(_mouse.x + NEIGHBOUR_PROBE, _mouse.y)) ||
                (_previousMouse.x > _mouse.x && IsMouseIn(_mouse.x - NEIGHBOUR_PROBE, _mouse.y));
    if (!keep)
        _guideTimer = std::min(_guideTimer, FADE_TIME);
}
