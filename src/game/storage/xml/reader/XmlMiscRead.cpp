/*
 * Splits the input at the cursor into runs of white space and comments, keeps them in reading
 * order, and writes them back by asking each unit in turn.
 */
#include "game/storage/xml/reader/XmlMiscRead.h"

#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/reader/XmlSpaceRead.h"

XmlMiscRead::XmlMiscRead(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    XML_READ_CHECK(in, _components.size() == 0);
    for (;;) {
        // The loop ends at the first thing that fits neither case, such as "<a", and leaves the
        // cursor on it.
        if (in->IsSpace()) {
            _components.push_back(ObjectSmartPointer<XmlMiscReadUnit>(new XmlSpaceRead(inPointer)));
        } else if (in->GetCurrent() == '<' && in->GetNext() == '!') {
            // One comment object is held twice: as a unit for Write() and as a node through
            // AddComment().
            ObjectSmartPointer<XmlComment> comment(new XmlComment(inPointer));
            _components.push_back(ObjectSmartPointer<XmlMiscReadUnit>(comment));
            AddComment(ObjectSmartPointer<XmlNode>(comment));
        } else {
            break;
        }
    }
}

void XmlMiscRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    for (ObjectSmartPointer<XmlMiscReadUnit>& unit : _components)
        unit->Write(out);
}
