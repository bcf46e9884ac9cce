/*
 * Lets one control instance survive a change of screens. A LongLifeParentControl takes the
 * instance from a named storage when built and hands it back when destroyed; the storage keeps it
 * for a limited number of updates, so that the next screen's parent can take it over. If nobody
 * does, it is dropped, and the next request builds a fresh one from the template. While stored,
 * the instance has no parent.
 */
#include "game/controls/containers/LongLifeParentControl.h"
#include "game/controls/containers/LongLifeStorageControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Whether the object a weak link names still lives.
template <class T>
bool IsAlive(const ObjectWeakPointer<T>& link)
{
    // The link info is consulted instead of the object, which may be gone; a count of zero still
    // passes as living.
    const LinkInfo* info = link.GetLinkInfo();
    return info != nullptr && info->_hardLinkCount >= 0;
}

} // namespace

LongLifeStorageControl::LongLifeStorageControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _templateName(xe->GetFirstChildElement("template")->GetStringAttribute("name"))
{
}

// Releases a stored child while the storage's other members and bases still exist.
LongLifeStorageControl::~LongLifeStorageControl() noexcept(false) { _child = ObjectSmartPointer<Control>(); }

// The time is counted in calls, not seconds. If FRAMES_TO_KEEP were 3, the third update after
// StoreChild would drop the child.
void LongLifeStorageControl::Update(float)
{
    ASSERT(_framesToLive >= 0);
    if (_framesToLive != 0) {
        --_framesToLive;
        if (_framesToLive == 0) {
            ASSERT(_child != NULL);
            _child = ObjectSmartPointer<Control>();
        }
    }
    // The rule between the two fields: no frames left means no child held. TakeChild and
    // StoreChild therefore change both together.
    if (_framesToLive == 0)
        ASSERT(_child == NULL);
}

ObjectSmartPointer<Control> LongLifeStorageControl::TakeChild()
{
    if (_child != NULL) {
        // The local pointer keeps the child alive while the storage lets go of it.
        ObjectSmartPointer<Control> child = _child;
        _child = ObjectSmartPointer<Control>();
        // Stops the countdown; otherwise Update would reach its end and find no child.
        _framesToLive = 0;
        return child;
    }
    // Nothing is stored, on first use or after the time ran out. The caller gets an empty pointer
    // if the template is not found.
    ObjectSmartPointer<XmlElement> xml = TemplateLib::TryGetTemplate(_templateName, true);
    if (xml == NULL)
        return ObjectSmartPointer<Control>();
    TemplateLib::CheckFullyInstantiated(xml);
    return CreateControl(ObjectWeakPointer<Control>(), xml);
}

void LongLifeStorageControl::StoreChild(ObjectSmartPointer<Control> child)
{
    ASSERT(child != NULL);
    _child = child;
    _framesToLive = FRAMES_TO_KEEP;
    // The old parent is being destroyed, so the child must not go on pointing to it.
    if (child != NULL)
        child->SetParent(ObjectWeakPointer<Control>());
}

LongLifeParentControl::LongLifeParentControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe)
{
    std::string name = xe->GetFirstChildElement("storage")->GetStringAttribute("receiverName");
    // The storage must already exist and be registered under this name.
    _storage = MessageServer::GetReceiver(name).DynamicCast<LongLifeStorageControl>();
    ASSERT_TEXT(_storage != NULL, "receiver " + name + " is no LongLifeStorageControl");
    if (_storage == NULL)
        return;
    ObjectSmartPointer<Control> child = _storage->TakeChild();
    // The child arrives without a parent, whether it was stored or newly built.
    if (child != NULL)
        child->SetParent(ObjectWeakPointer<Control>(this));
    SetChild(child);
}

LongLifeParentControl::~LongLifeParentControl() noexcept(false)
{
    // A link of its own, so the child outlives this control's release of it until it is handed
    // over.
    ObjectSmartPointer<Control> controlPtr = GetChild();
    ASSERT(controlPtr != NULL);
    // A storage destroyed first (the program's tree going down in any order)
    // has nobody left to keep the instance for: it goes with this control.
    if (controlPtr != NULL && IsAlive(_storage))
        _storage->StoreChild(controlPtr);
    else if (controlPtr != NULL)
        controlPtr->SetParent(ObjectWeakPointer<Control>());
    _storage = ObjectWeakPointer<LongLifeStorageControl>();
}
