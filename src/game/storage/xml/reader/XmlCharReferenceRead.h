#pragma once

class XmlInText;

// "&#65;", "&#x41;" or one of the five entities: one byte, written back as read.
class XmlCharReferenceRead {
public:
    // Reads the reference at the cursor and returns the byte it stands for.
    static char Read(XmlInText& in);
};
