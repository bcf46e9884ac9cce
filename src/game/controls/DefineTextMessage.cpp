/*
 * Splits a "[name] value" message at its first ']' and hands both halves to
 * TemplateLib::DefineText for the given element.
 */
#include "game/controls/DefineTextMessage.h"

#include "game/core/Assert.h"
#include "game/gui/TemplateLib.h"
#include "game/storage/XmlElement.h"

void DefineTextMessage(ObjectWeakPointer<XmlElement> where, const std::string& text)
{
    std::string::size_type openPos = text.find('[');
    std::string::size_type closePos = text.find(']');
    std::string::size_type spacePos = text.find(' ', closePos == std::string::npos ? 0 : closePos);
    ASSERT(openPos == 0);
    ASSERT(closePos != std::string::npos);
    ASSERT(openPos + 1 < closePos);
    ASSERT(spacePos == closePos + 1);
    if (openPos != 0 || closePos == std::string::npos || spacePos != closePos + 1)
        return;
    // "[A] b c" has closePos 2 and spacePos 3, which gives "[A]" and "b c".
    TemplateLib::DefineText(where, text.substr(0, closePos + 1), text.substr(spacePos + 1));
}
