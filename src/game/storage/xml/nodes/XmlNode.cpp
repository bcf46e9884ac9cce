#include "game/storage/xml/nodes/XmlNode.h"

#include "game/storage/xml/nodes/XmlUtil.h"

ObjectWeakPointer<XmlNode> XmlNode::GetSelfPointer() { return ObjectWeakPointer<XmlNode>(this); }

const XmlSibling<XmlNode>::Checks XmlNode::SIBLING_CHECKS = {
    __FILE__,
    __LINE__,
    "newNode->_nextNode == NULL",
    "newNode->_prevNode == NULL",
    "_nextNode != NULL",
    "_prevNode != NULL",
    "_prevNode->_nextNode == thisNode",
    "_nextNode->_prevNode == thisNode",
    "_prevNode->_nextNode == thisNodeWeak",
    "_nextNode->_prevNode == thisNodeWeak",
};
