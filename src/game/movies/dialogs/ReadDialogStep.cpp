#include "game/movies/dialogs/ReadDialogStep.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Math.h"
#include "game/gui/text/TextCuter.h"
#include "game/movies/dialogs/PersDialogMessage.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const USUAL_EMOTION = "usual";

// A literal text wins over the string resource of the same part.
std::string TextOrResource(ObjectWeakPointer<XmlElement> xe, const std::string& text, const std::string& resource)
{
    if (xe->HasAttribute(text))
        return xe->GetStringAttribute(text);
    if (xe->HasAttribute(resource))
        return GetStringResource(xe->GetStringAttribute(resource));
    return std::string();
}

} // namespace

void ReadDialogStepContent(PersDialogMessage& msg, ObjectWeakPointer<XmlElement> xe, int textWidth)
{
    // Without a literal text the resource is required.
    std::string text = xe->HasAttribute("text") ? xe->GetStringAttribute("text")
                                                : GetStringResource(xe->GetStringAttribute("textResource"));
    TextCuter::CutText(textWidth, PersDialogMessage::TEXT_FONT, text, msg.textLines);

    msg.emotion = xe->GetStringAttributeOrDef("emotion", USUAL_EMOTION);

    std::string description = TextOrResource(xe, "desc", "descResource");
    if (!description.empty())
        TextCuter::CutText(textWidth, PersDialogMessage::DESCRIPTION_FONT, description, msg.descLines);

    msg.twoButton = xe->GetBoolAttributeOrDef("twoButton", false);
    msg.newScreen = xe->GetBoolAttributeOrDef("newScreen", false);
    msg.pause = xe->GetFloatAttributeOrDef("pause", 0.0f);

    if (xe->HasAttribute("arrow"))
        msg.arrow = ObjectSmartPointer<DirectArrow>(new DirectArrow(xe));

    // The rectangles are the first "transparent" child and every element after
    // it, whatever its name: steps list them last.
    for (ObjectWeakPointer<XmlElement> rect = xe->GetFirstChildElement("transparent"); rect != NULL;
         rect = rect->GetNextElement()) {
        // Read in their written order, so that a missing one is reported as
        // the first missing, whichever compiler built the reader.
        const int x = rect->GetIntAttribute("x");
        const int y = rect->GetIntAttribute("y");
        const int width = rect->GetIntAttribute("width");
        const int height = rect->GetIntAttribute("height");
        msg.transparent.push_back(Rect(x, y, width, height));
    }
}

void ReadDialogStep(PersDialogMessage& msg, ObjectWeakPointer<XmlElement> xe, int minHeight, int textWidth)
{
    msg.button =
        xe->GetBoolAttributeOrDef("singleOk", false) ? PersDialogMessage::OK_BUTTON : PersDialogMessage::NEXT_BUTTON;
    msg.pers = xe->GetStringAttribute("pers");
    msg.sound = xe->GetStringAttributeOrDef("sound", PersDialogMessage::NO_SOUND);

    ReadDialogStepContent(msg, xe, textWidth);
    msg.height = Math::Max(minHeight, msg.GetHeight());

    ObjectWeakPointer<XmlElement> onClose = xe->GetFirstChildElement("OnClose");
    if (onClose != NULL) {
        msg.hasOnClose = true;
        msg.onCloseReceiver = onClose->GetStringAttribute("receiver");
        msg.onCloseMessage = onClose->GetStringAttribute("message");
    }
}
