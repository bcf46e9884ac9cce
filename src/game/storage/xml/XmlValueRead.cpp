/*
 * Gathers a value's text from plain runs and references into _value, returning without an error at
 * `stop`, '<' or a character IsChar refuses; the caller must check which.
 */
#include "game/storage/xml/XmlValueRead.h"

#include "game/storage/xml/XmlCharDataRead.h"
#include "game/storage/xml/XmlCharReferenceRead.h"
#include "game/storage/xml/XmlInText.h"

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
            return;
        } else {
            // Noted before the read moves the position, so the run is appended whole.
            std::size_t begin = in.GetPosition();
            std::size_t length = XmlCharDataRead::Read(in, stop);
            _value.append(in.GetData(begin), length);
        }
    }
}
