/*
 * Reads one attribute at the cursor and writes it back unchanged. The constructor works through
 * the text in order and decides on the way whether it has the usual form. Only an attribute that
 * strays from that form hands its source text to SetAll; Write then either rebuilds the attribute
 * from name and value or repeats that text.
 */
#include "game/storage/xml/reader/XmlAttributeRead.h"

#include "game/storage/xml/reader/XmlEqRead.h"
#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/reader/XmlValueRead.h"

XmlAttributeRead::XmlAttributeRead(ObjectWeakPointer<XmlInText> inPointer, std::size_t begin, bool isSingleBlank)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    std::string name = in->ReadName();
    bool isUsualForm = isSingleBlank;
    // White space before the '=' fails the first test and white space after it the second, so both
    // reach XmlEqRead.
    if (in->GetCurrent() == '=' && !in->IsSpaceByte(in->GetNext())) {
        in->Advance();
    } else {
        // Read for its checks; what it read stays in the written form.
        ObjectSmartPointer<XmlEqRead>(new XmlEqRead(inPointer));
        isUsualForm = false;
    }
    XML_READ_EXPECT(in, in->IsQuote(), "a quote (\" or ') to open the value of attribute '" + name + "'");
    const char quote = in->GetCurrent();
    if (quote != USUAL_QUOTE)
        isUsualForm = false;
    in->Advance();
    XmlValueRead read;
    read.Read(*in, quote);
    // Stopped short of the quote: a "<", a control byte or the end of the text.
    if (in->GetCurrent() != quote)
        XML_READ_EXPECT(in, false, std::string("the closing quote ") + quote + " of attribute '" + name + "'");
    in->Advance();
    std::string_view asRead;
    // The span begins at the leading white space: " a='1'" is passed whole, while " a="1"" leaves
    // asRead empty.
    if (!isUsualForm || read.HasReference())
        asRead = std::string_view(in->GetData(begin), in->GetPosition() - begin);
    SetAll(name, read.Value(), asRead);
}

void XmlAttributeRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    XmlOutText* text = XmlUtil::Raw(out);
    std::string_view asRead = ExtraRef();
    char quote = USUAL_QUOTE;
    if (asRead.empty()) {
        std::string_view name = NameRef();
        std::string_view value = ValueRef();
        text->PutChar(' ');
        text->PutBytes(name.data(), name.size());
        text->PutChar('=');
        text->PutChar(quote);
        text->PutData(value.data(), value.size());
    } else {
        // Holds no "<", so no line break can fall inside it.
        text->PutData(asRead.data(), asRead.size() - 1);
        // The closing quote was held back above, so both branches end in the same PutChar.
        quote = asRead.back();
    }
    text->PutChar(quote);
    Visit();
}
