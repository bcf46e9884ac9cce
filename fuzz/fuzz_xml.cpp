// The XML reader on arbitrary bytes. What it accepts must be written, read
// again and written once more to the same text (the writer settles after one
// round), and pieces taken out of a document must outlive its release.
#include "FuzzFiles.h"
#include "FuzzSupport.h"

#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "tests/support/XmlDescribe.h"

#include <string>

namespace {

ObjectSmartPointer<XmlDocumentRead> Read(const std::string& text)
{
    return ObjectSmartPointer<XmlDocumentRead>(new XmlDocumentRead(text.data(), text.data() + text.size()));
}

std::string Written(ObjectSmartPointer<XmlDocumentRead> document)
{
    static const std::string file = ScratchFolder() + "out.xml";
    {
        ObjectSmartPointer<XmlOutText> out(new XmlOutText(file));
        document->Write(ObjectWeakPointer<XmlOutText>(out));
        out->Close();
    }
    return ReadScratchFile(file);
}

// Every node and attribute of the tree, touched.
std::size_t Walk(ObjectWeakPointer<XmlElement> element)
{
    std::size_t size = element->NameRef().size();
    for (ObjectWeakPointer<XmlAttribute> a = element->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute())
        size += a->GetName().size() + a->GetValue().size();
    for (ObjectWeakPointer<XmlElement> e = element->GetFirstChildElement(); e != NULL; e = e->GetNextElement())
        size += Walk(e);
    return size;
}

void RoundTrip(const std::string& input, ObjectSmartPointer<XmlDocumentRead> document)
{
    std::string first;
    std::string second;
    std::string before;
    std::string after;
    try {
        AssertionThrowScope scope;
        first = Written(document);
        ObjectSmartPointer<XmlDocumentRead> again = Read(first);
        second = Written(again);
        before = Describe(document->GetRootElement());
        after = Describe(again->GetRootElement());
    } catch (const AssertionFailedException& failure) {
        FuzzFault("the written form of an accepted document fails: " + failure.GetText() + "\ninput:\n" + input +
                  "\nwritten:\n" + first);
    }
    if (first != second)
        FuzzFault("writing a read document again changed it\nfirst:\n" + first + "\nsecond:\n" + second);
    if (before != after)
        FuzzFault("the written form reads as another tree\nread:\n" + before + "\nwritten and read:\n" + after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    ObjectSmartPointer<XmlDocumentRead> document;
    RunDecode([&] { document = Read(input); });
    if (document == NULL || document->GetRootElement() == NULL)
        return 0;
    RoundTrip(input, document);

    // The root's first attribute and last child element taken out, then the
    // document released: both stay whole on their own.
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    ObjectSmartPointer<XmlAttribute> attribute;
    if (root->GetFirstAttribute() != NULL)
        attribute = root->RemoveAttribute(root->GetFirstAttribute()->GetName());
    ObjectSmartPointer<XmlNode> child;
    ObjectWeakPointer<XmlElement> last;
    for (ObjectWeakPointer<XmlElement> e = root->GetFirstChildElement(); e != NULL; e = e->GetNextElement())
        last = e;
    if (last != NULL)
        child = last->Unlink();
    document = ObjectSmartPointer<XmlDocumentRead>();
    std::size_t kept = attribute != NULL ? attribute->GetName().size() + attribute->GetValue().size() : 0;
    if (child != NULL)
        kept += Walk(child.DynamicCast<XmlElement>());
    static volatile std::size_t sink;
    sink = kept;
    return 0;
}
