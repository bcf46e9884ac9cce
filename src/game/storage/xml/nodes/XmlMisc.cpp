#include "game/storage/xml/nodes/XmlMisc.h"

#include "game/storage/xml/document/XmlOutText.h"

void XmlMisc::Write(ObjectWeakPointer<XmlOutText> out)
{
    for (ObjectSmartPointer<XmlNode>& node : _comments)
        node->Write(out);
}

void XmlMisc::AddComment(ObjectSmartPointer<XmlNode> comment)
{
    ASSERT(comment != NULL);
    if (comment != NULL)
        _comments.push_back(comment);
}
