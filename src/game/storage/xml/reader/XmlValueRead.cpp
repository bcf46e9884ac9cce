/*
 * Builds a decoded value by alternating between references and runs of plain characters until a
 * stopping byte, which stays unread.
 */
#include "game/storage/xml/reader/XmlValueRead.h"

#include "game/storage/xml/reader/XmlCharDataRead.h"
#include "game/storage/xml/reader/XmlCharReferenceRead.h"
#include "game/storage/xml/reader/XmlInText.h"

void XmlValueRead::Read(XmlInText& in, char stop)
{
    for (;;) {
        char c = in.GetCurrent();
        if (c == stop || c == '<')
            return;
        if (c == '&') {
            _value += XmlCharReferenceRead::Read(in);
            _hasReference = true;
        } else if (!in.IsChar()) {
            // Reports no failure here: XmlTextRead, for one, looks at the current byte afterwards
            // and fails if it is not "<".
            return;
        } else {
            std::size_t begin = in.GetPosition();
            std::size_t length = XmlCharDataRead::Read(in, stop);
            _value.append(in.GetData(begin), length);
        }
    }
}
