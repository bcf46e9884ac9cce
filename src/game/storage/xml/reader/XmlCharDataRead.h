#pragma once
#include <cstddef>

class XmlInText;

// A non-empty run of plain characters, up to "<", "&", a non-character or the stop byte.
class XmlCharDataRead {
public:
    // Reads the run at the cursor and returns its length; it stands in the
    // input as it is meant, so the input holds both its value and its written form.
    static std::size_t Read(XmlInText& in, char stop);
};
