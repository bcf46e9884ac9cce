/*
 * Turns one reference at the cursor into the byte it stands for, taking a hexadecimal, a decimal
 * or a named form, and fails on anything else through the input's own reports.
 */
#include "game/storage/xml/reader/XmlCharReferenceRead.h"

#include "game/storage/xml/reader/XmlInText.h"

char XmlCharReferenceRead::Read(XmlInText& input)
{
    XmlInText* in = &input;
    in->Skip('&');
    int value = 0;
    if (in->GetCurrent() == '#' && in->GetNext() == 'x') {
        in->Advance();
        in->Advance();
        XML_READ_EXPECT(in, in->IsHex(), "a hexadecimal digit");
        value = in->GetHexValue();
        for (in->Advance(); in->IsHex(); in->Advance()) {
            value = value * 16 + in->GetHexValue();
            // Checked after each further digit, so value is at most 255 before the next step and
            // cannot overflow int: "41" gives 4, then 4 * 16 + 1 = 65, while "100" stops at 256.
            XML_READ_EXPECT(in, 0 <= value && value <= 255, "the end of a character code of 0-255");
        }
    } else if (in->GetCurrent() == '#') {
        in->Advance();
        XML_READ_EXPECT(in, in->IsDec(), "a decimal digit");
        value = in->GetDecValue();
        for (in->Advance(); in->IsDec(); in->Advance()) {
            value = value * 10 + in->GetDecValue();
            XML_READ_EXPECT(in, 0 <= value && value <= 255, "the end of a character code of 0-255");
        }
    } else {
        std::string name = in->ReadName();
        if (name == "lt")
            value = '<';
        else if (name == "gt")
            value = '>';
        else if (name == "amp")
            value = '&';
        else if (name == "quot")
            value = '"';
        else if (name == "apos")
            value = '\'';
        else
            in->Fail("Error", "unknown reference &" + name + "; (known: &lt; &gt; &amp; &quot; &apos; and &#number;)",
                     __FILE__, __LINE__, "false");
    }
    in->Skip(';');
    // Where char is signed, codes from 128 to 255 come out negative: 233 becomes -23.
    return static_cast<char>(value);
}
