#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/nodes/XmlSibling.h"
#include "game/storage/xml/nodes/XmlUtil.h"
#include "game/storage/xml/nodes/XmlVisitable.h"

class TiXmlNode;
class XmlElement;
class XmlOutText;

// A member of one sibling list (see XmlSibling).
class XmlNode : public XmlVisitable, public XmlSibling<XmlNode> {
public:
    // Inline and empty, like those of the classes below it, so that a node's
    // release runs one destructor rather than a call for each level.
    ~XmlNode() noexcept(false) override {}

    // NULL for the sentinels, which ends every walk over a list.
    virtual ObjectWeakPointer<XmlNode> GetSelfPointer();
    virtual void Write(ObjectWeakPointer<XmlOutText> out) = 0;
    virtual ObjectSmartPointer<XmlNode> Clone() = 0;
    virtual void VisitTree() { XmlVisitable::Visit(); }
    virtual void SetTreeVisited() { _isVisited = true; }
    // Whether the node counts for copying: blank texts do not.
    virtual bool NeedsVisit() { return true; }
    virtual void WriteMarked(ObjectWeakPointer<XmlOutText> out) { Write(out); }
    virtual void ExportToTinyXml(TiXmlNode* parent) = 0;
    // The run-time element test: NULL for every node that is not an element.
    virtual XmlElement* AsElement() { return nullptr; }
    virtual bool IsBarrier() const { return false; }

    // The next sibling of any kind, marked visited; NULL at the end.
    ObjectWeakPointer<XmlNode> GetNextNode() { return GetNext(); }
    // The next member that is not a sentinel, or NULL; nothing is marked.
    XmlNode* NextSiblingRaw() const { return NextRaw(); }

protected:
    friend class XmlElement;
    friend class XmlSibling<XmlNode>;

    static const XmlSibling<XmlNode>::Checks SIBLING_CHECKS;
};
