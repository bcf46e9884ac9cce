/*
 * Builds display items from XML, each with a text, a picture or both, and draws those that a
 * message has switched on. Messages change the shown flags, Update refreshes the texts from stored
 * variables, and Draw combines the two. Items start hidden, so the panel stays blank until a mode
 * message arrives.
 */
#include "game/widgets/panel/GamePanelControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/Int.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

constexpr int ALIGN_CENTER = 2;

} // namespace

GamePanelControl::Item::Item(ObjectWeakPointer<XmlElement> xe)
    : _position(xe->GetIntAttribute("x"), xe->GetIntAttribute("y")), _effectX(xe->GetIntAttributeOrDef("effectX", 0)),
      _effectY(xe->GetIntAttributeOrDef("effectY", 0))
{
    if (xe->HasAttribute("variable") && xe->HasAttribute("type")) {
        std::string name = xe->GetStringAttribute("variable");
        std::string type = xe->GetStringAttribute("type");
        // Another type leaves both pointers null: no font is read, the text stays empty, and the
        // item can show just its picture.
        if (type == "int")
            _intVariable =
                ObjectSmartPointer<PermanentVariableOrDef<Local, int>>(new PermanentVariableOrDef<Local, int>(name, 0));
        else if (type == "string")
            _stringVariable = ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>>(
                new PermanentVariableOrDef<Local, std::string>(name, ""));
        if (_intVariable != NULL || _stringVariable != NULL)
            _font = xe->GetStringAttribute("font");
    }
    if (xe->HasAttribute("textureId"))
        _texture = GetResourceManager().GetTexture(xe->GetStringAttribute("textureId"));
    // Fills the text at once, so that a draw before the first update already has the stored value.
    Refresh();
}

void GamePanelControl::Item::Refresh()
{
    if (_intVariable != NULL)
        _text = IntToString(_intVariable->GetValue());
    else if (_stringVariable != NULL)
        _text = _stringVariable->GetValue();
}

GamePanelControl::GamePanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> items = xe->GetFirstChildElement("items");
    for (ObjectWeakPointer<XmlElement> item = items->GetFirstChildElement("item"); item != NULL;
         item = item->GetNextElement())
        _items.emplace_back(item);
    // A panel without items needs no "modes" element, as there is nothing for the lists to name.
    if (_items.empty())
        return;
    ObjectWeakPointer<XmlElement> modes = xe->GetFirstChildElement("modes");
    _silverOnly = modes->GetStringAttribute("silverOnly");
    _both = modes->GetStringAttribute("both");
}

GamePanelControl::~GamePanelControl() noexcept(false) {}

// The match is on the whole text: "x0" counts as empty, "x10" does not.
bool GamePanelControl::IsEmptyValue(const std::string& text) { return text.empty() || text == "0" || text == "x0"; }

void GamePanelControl::ReceiveMessage(const std::string& message)
{
    // Clearing the flags first makes a mode show exactly its own list, with nothing left over from
    // the mode before.
    for (Item& item : _items)
        item._isShown = false;
    if (message == "Silver only")
        ShowListed(_silverOnly);
    else if (message == "Both")
        ShowListed(_both);
    else
        MessageReceiver::ReceiveMessage(message);
}

void GamePanelControl::ShowListed(const std::string& list)
{
    // Walks the list entry by entry: "0,2" yields "0", moves start to 2, then yields "2" and stops
    // for want of a comma. An empty list never enters the loop, and a trailing comma ends it
    // because start then equals the size.
    std::string::size_type start = 0;
    while (start < list.size()) {
        std::string::size_type comma = list.find(',', start);
        std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An empty entry (two commas in a row) shows nothing more.
        if (!entry.empty()) {
            int index = -1;
            // A list written by hand may name an item that is not there: that
            // entry is passed over rather than read beyond the items.
            if (Int::Scan(entry, index) && 0 <= index && index < GetItemCount())
                _items[index]._isShown = true;
            else
                LogLine("Game panel '" + GetReceiverName() + "': the mode list entry '" + entry + "' names no item (" +
                        IntToString(GetItemCount()) + " items)");
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void GamePanelControl::Update(float)
{
    // Hidden items are refreshed too, so an item is up to date at the moment a message shows it.
    for (Item& item : _items)
        item.Refresh();
}

void GamePanelControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    // Item positions are relative to the control, so the whole panel is shifted once here.
    device.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    for (Item& item : _items) {
        if (!item._isShown)
            continue;
        if (IsEmptyValue(item._text) && item._texture != NULL) {
            Rect rect = item._texture->GetRect();
            // Half the size is taken off to centre the picture: a width of 30 at x 100 draws from
            // 85.
            item._texture->Draw(item._position.x - rect.width / 2, item._position.y - rect.height / 2);
        } else {
            device.SetFont(item._font);
            device.DrawString(item._position, item._text, 1.0f, ALIGN_CENTER, true);
        }
    }
    device.PopMatrix();
}
