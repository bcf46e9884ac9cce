#include "game/storage/XmlNode.h"

#include "game/storage/XmlUtil.h"

XmlNode::~XmlNode() noexcept(false)
{
    if (!IsInList())
        _isVisited = true;
}

ObjectWeakPointer<XmlNode> XmlNode::GetSelfPointer() { return ObjectWeakPointer<XmlNode>(this); }

ObjectWeakPointer<XmlNode> XmlNode::GetNextNode()
{
    // A node in no list has no successor.
    if (_nextNode == NULL)
        return ObjectWeakPointer<XmlNode>();
    ObjectWeakPointer<XmlNode> next = _nextNode->GetSelfPointer();
    if (next != NULL)
        next->Visit();
    return next;
}

void XmlNode::InsertBefore(ObjectSmartPointer<XmlNode> newNode)
{
    XmlNode* thisNode = this;
    if (newNode.operator->() == nullptr)
        return;
    ASSERT(newNode->_nextNode == NULL);
    ASSERT(newNode->_prevNode == NULL);
    if (newNode->_nextNode != NULL || newNode->_prevNode != NULL)
        return;
    newNode->_nextNode = ObjectWeakPointer<XmlNode>(thisNode);
    newNode->_prevNode = _prevNode;
    if (_prevNode != NULL) {
        ASSERT_TEXT(XmlUtil::Raw(_prevNode->_nextNode) == thisNode, "_prevNode->_nextNode == thisNode");
        _prevNode->_nextNode = newNode;
    }
    _prevNode = newNode;
}

ObjectWeakPointer<XmlNode> XmlNode::ReplaceWith(ObjectSmartPointer<XmlNode> newNode)
{
    XmlNode* thisNode = this;
    if (newNode.operator->() == nullptr)
        return ObjectWeakPointer<XmlNode>();
    ASSERT(_nextNode != NULL);
    ASSERT(_prevNode != NULL);
    if (_nextNode == NULL || _prevNode == NULL)
        return ObjectWeakPointer<XmlNode>();
    ASSERT_TEXT(XmlUtil::Raw(_nextNode->_prevNode) == thisNode, "_nextNode->_prevNode == thisNode");
    ASSERT_TEXT(XmlUtil::Raw(_prevNode->_nextNode) == thisNode, "_prevNode->_nextNode == thisNode");
    ASSERT(newNode->_nextNode == NULL);
    ASSERT(newNode->_prevNode == NULL);
    newNode->_nextNode = _nextNode;
    newNode->_prevNode = _prevNode;
    _prevNode->_nextNode = newNode;
    // Drops the list's ownership of this node; a caller's link keeps it.
    _nextNode->_prevNode = newNode;
    return ObjectWeakPointer<XmlNode>(newNode);
}

ObjectSmartPointer<XmlNode> XmlNode::Unlink()
{
    XmlNode* thisNodeWeak = this;
    ASSERT(_nextNode != NULL);
    ASSERT(_prevNode != NULL);
    if (_nextNode == NULL || _prevNode == NULL)
        return ObjectSmartPointer<XmlNode>();
    ASSERT_TEXT(XmlUtil::Raw(_nextNode->_prevNode) == thisNodeWeak, "_nextNode->_prevNode == thisNodeWeak");
    ASSERT_TEXT(XmlUtil::Raw(_prevNode->_nextNode) == thisNodeWeak, "_prevNode->_nextNode == thisNodeWeak");
    ObjectSmartPointer<XmlNode> self = ObjectWeakPointer<XmlNode>(thisNodeWeak);
    _prevNode->_nextNode = _nextNode;
    _nextNode->_prevNode = _prevNode;
    _nextNode = ObjectWeakPointer<XmlNode>();
    _prevNode = ObjectSmartPointer<XmlNode>();
    return self;
}

void XmlNode::ReleaseList(XmlNode* head)
{
    // From the head on, each member lets go of its predecessor, which the list
    // then no longer holds: members go one at a time, never as a chain, and each
    // link is let go once, while the memory around it is still at hand.
    XmlNode* previous = head;
    XmlNode* member = previous != nullptr ? XmlUtil::Raw(previous->_nextNode) : nullptr;
    while (member != nullptr) {
        XmlNode* next = XmlUtil::Raw(member->_nextNode);
        previous->_nextNode = ObjectWeakPointer<XmlNode>();
        member->_prevNode = ObjectSmartPointer<XmlNode>();
        previous = member;
        member = next;
    }
}
