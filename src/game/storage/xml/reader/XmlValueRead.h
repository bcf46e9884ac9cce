#pragma once
#include <string>

class XmlInText;

// The characters of a text or attribute value as read: runs of plain
// characters and references, decoded into one value.
class XmlValueRead {
public:
    // Reads up to the stop byte, a "<" or a byte that is not a character,
    // whichever comes first, and leaves the cursor on it: what that byte means
    // is for the caller to judge.
    void Read(XmlInText& in, char stop);

    std::string& Value() { return _value; }
    // Without references the value stands in the input as it is written.
    bool HasReference() const { return _hasReference; }

private:
    std::string _value;
    bool _hasReference = false;
};
