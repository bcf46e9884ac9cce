#pragma once
#include "game/core/ObjectSmartPointer.h"
#include "game/core/ObjectWeakPointer.h"
#include "game/storage/XmlUtil.h"
#include "game/storage/XmlVisitable.h"

class TiXmlNode;
class XmlElement;
class XmlOutText;

// A member of one sibling list. The list owns backwards: each member owns its
// predecessor and refers to its successor weakly, so the element owns the tail
// sentinel, which owns the last member, and so on down to the head sentinel.
class XmlNode : public XmlVisitable {
public:
    ~XmlNode() noexcept(false) override;

    // NULL for the sentinels, which ends every walk over a list.
    virtual ObjectWeakPointer<XmlNode> GetSelfPointer();
    virtual void Write(ObjectWeakPointer<XmlOutText> out) = 0;
    virtual ObjectSmartPointer<XmlNode> Clone() = 0;
    virtual void VisitTree() { XmlVisitable::Visit(); }
    virtual void SetTreeVisited() { _isVisited = true; }
    virtual bool AreAllVisited() { return _isVisited; }
    // Whether the node counts for copying: blank texts do not.
    virtual bool NeedsVisit() { return true; }
    virtual void WriteMarked(ObjectWeakPointer<XmlOutText> out) { Write(out); }
    virtual void ExportToTinyXml(TiXmlNode* parent) = 0;
    // The run-time element test: NULL for every node that is not an element.
    virtual XmlElement* AsElement() { return nullptr; }

    // The next sibling of any kind, marked visited; NULL at the end.
    ObjectWeakPointer<XmlNode> GetNextNode();
    // Links the free node newNode in front of this list member.
    void InsertBefore(ObjectSmartPointer<XmlNode> newNode);
    // Puts the free node newNode in this member's place; this node keeps its links.
    ObjectWeakPointer<XmlNode> ReplaceWith(ObjectSmartPointer<XmlNode> newNode);
    // Takes this member out of its list; the caller owns it afterwards.
    ObjectSmartPointer<XmlNode> Unlink();

    // The next member that is not a sentinel, or NULL; nothing is marked.
    XmlNode* NextSiblingRaw() const
    {
        XmlNode* next = XmlUtil::Raw(_nextNode);
        return next != nullptr && !next->IsBarrier() ? next : nullptr;
    }
    virtual bool IsBarrier() const { return false; }

    bool IsInList() const { return _nextNode != NULL || _prevNode != NULL; }

protected:
    friend class XmlElement;

    // Releases a whole list, given its head, member by member, so that a long
    // list does not release its members one inside the other.
    static void ReleaseList(XmlNode* head);

    ObjectWeakPointer<XmlNode> _nextNode;
    ObjectSmartPointer<XmlNode> _prevNode;
};
