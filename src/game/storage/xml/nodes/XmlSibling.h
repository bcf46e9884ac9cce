#pragma once
#include "game/core/failure/FailureReport.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/nodes/XmlUtil.h"

#include <cstddef>

// One member's place in a list of siblings: the child nodes of an element, or
// its attributes (Item is XmlNode or XmlAttribute). The list owns backwards:
// each member owns its predecessor and refers to its successor weakly. One
// sentinel stands both before the first member and after the last, so the list
// is a ring: the element owns the sentinel, which owns the last member, and so
// on down to the first, which owns the sentinel again. The element breaks the
// ring when it releases the list (ReleaseList). Item provides IsBarrier, GetSelfPointer and Visit, and
// SIBLING_CHECKS, the texts its failed link checks report under its own name.
template <class Item>
class XmlSibling {
public:
    // The texts of the link checks, and the place they are reported from.
    struct Checks {
        const char* file;
        int line;
        const char* newNextIsNull; // the new member is in no list...
        const char* newPrevIsNull; // ...on either side
        const char* nextIsSet;     // this member is in a list...
        const char* prevIsSet;     // ...on either side
        const char* prevLinksHere; // the neighbours link back to this member
        const char* nextLinksHere;
        const char* prevLinksHereWeak; // the same, as Unlink words them
        const char* nextLinksHereWeak;
    };

    bool IsInList() const { return _next != NULL || _prev != NULL; }

    // The next member that is not a sentinel, or NULL; nothing is marked.
    Item* NextRaw() const
    {
        Item* next = XmlUtil::Raw(_next);
        return next != nullptr && !next->IsBarrier() ? next : nullptr;
    }

    // The next member, marked visited; NULL at the end and for a free member.
    ObjectWeakPointer<Item> GetNext()
    {
        if (_next == NULL)
            return ObjectWeakPointer<Item>();
        ObjectWeakPointer<Item> next = _next->GetSelfPointer();
        if (next != NULL)
            next->Visit();
        return next;
    }

    // Links the free member newItem in front of this list member.
    void InsertBefore(ObjectSmartPointer<Item> newItem)
    {
        Item* self = Self();
        if (newItem.operator->() == nullptr)
            return;
        Check(newItem->_next == NULL, Item::SIBLING_CHECKS.newNextIsNull);
        Check(newItem->_prev == NULL, Item::SIBLING_CHECKS.newPrevIsNull);
        if (newItem->_next != NULL || newItem->_prev != NULL)
            return;
        newItem->_next = ObjectWeakPointer<Item>(self);
        newItem->_prev = _prev;
        if (_prev != NULL) {
            Check(XmlUtil::Raw(_prev->_next) == self, Item::SIBLING_CHECKS.prevLinksHere);
            _prev->_next = newItem;
        }
        _prev = newItem;
    }

    // Puts the free member newItem in this member's place; this one keeps its
    // links, and lives on only if the caller holds it.
    ObjectWeakPointer<Item> ReplaceWith(ObjectSmartPointer<Item> newItem)
    {
        if (newItem.operator->() == nullptr || !CheckInList(false))
            return ObjectWeakPointer<Item>();
        Check(newItem->_next == NULL, Item::SIBLING_CHECKS.newNextIsNull);
        Check(newItem->_prev == NULL, Item::SIBLING_CHECKS.newPrevIsNull);
        newItem->_next = _next;
        newItem->_prev = _prev;
        _prev->_next = newItem;
        // Drops the list's ownership of this member.
        _next->_prev = newItem;
        return ObjectWeakPointer<Item>(newItem);
    }

    // Takes this member out of its list; the caller owns it afterwards.
    ObjectSmartPointer<Item> Unlink()
    {
        if (!CheckInList(true))
            return ObjectSmartPointer<Item>();
        ObjectSmartPointer<Item> held = ObjectWeakPointer<Item>(Self());
        _prev->_next = _next;
        _next->_prev = _prev;
        _next = ObjectWeakPointer<Item>();
        _prev = ObjectSmartPointer<Item>();
        return held;
    }

protected:
    // Makes this sentinel an empty list: its own predecessor and successor.
    void MakeEmptyList()
    {
        _next = ObjectWeakPointer<Item>(Self());
        _prev = ObjectWeakPointer<Item>(Self());
    }

    // Releases a whole list, given its sentinel, member by member, so that a
    // long list does not release its members one inside the other. From the
    // first member on, each lets go of its predecessor, which the list then no
    // longer holds, and each link is let go once; the sentinel comes last.
    static void ReleaseList(Item* sentinel)
    {
        // Every member is alive until its successor lets go of it, so the links
        // are followed without the liveness checks, which would read each
        // member's link record once more.
        Item* previous = sentinel;
        Item* member = previous != nullptr ? previous->_next.GetUnchecked() : nullptr;
        while (member != nullptr) {
            Item* next = member != sentinel ? member->_next.GetUnchecked() : nullptr;
            // The successor and its link record are asked for now, while this
            // step's releases run, rather than when the next step reads them.
            if (next != nullptr) {
                const char* bytes = reinterpret_cast<const char*>(next);
                for (std::size_t offset = 0; offset < PREFETCHED_BYTES; offset += CACHE_LINE)
                    __builtin_prefetch(bytes + offset, 1);
                __builtin_prefetch(member->_next.GetLinkInfo(), 1);
                // A read document lies in memory in the order it is released
                // (see XmlArena), so what comes a little further on is asked
                // for too: a walk along links alone waits for each member.
                for (std::size_t offset = AHEAD_BYTES; offset < AHEAD_BYTES + AHEAD_SPAN; offset += CACHE_LINE)
                    __builtin_prefetch(bytes + offset, 1);
            }
            previous->_next.Reset();
            member->_prev.Reset();
            previous = member;
            member = next;
        }
    }

    ObjectWeakPointer<Item> _next;
    ObjectSmartPointer<Item> _prev;

private:
    // A member's release reads up to its first few cache lines; the later
    // ones were mostly asked for already as lines further on, and asking
    // again only takes room among the reads in flight.
    static constexpr std::size_t CACHE_LINE = 64;
    static constexpr std::size_t PREFETCHED_BYTES = 1 * CACHE_LINE;
    static constexpr std::size_t AHEAD_BYTES = 32 * CACHE_LINE;
    static constexpr std::size_t AHEAD_SPAN = 8 * CACHE_LINE;

    Item* Self() { return static_cast<Item*>(this); }

    static void Check(bool holds, const char* text)
    {
        if (!holds)
            ReportAssertionFailure(
                FailureReport{"Assertion failed", text, Item::SIBLING_CHECKS.file, Item::SIBLING_CHECKS.line});
    }

    // Whether this member sits in a list whose neighbours link back to it.
    bool CheckInList(bool weakWording)
    {
        const Checks& checks = Item::SIBLING_CHECKS;
        Check(_next != NULL, checks.nextIsSet);
        Check(_prev != NULL, checks.prevIsSet);
        if (_next == NULL || _prev == NULL)
            return false;
        Check(XmlUtil::Raw(_next->_prev) == Self(), weakWording ? checks.nextLinksHereWeak : checks.nextLinksHere);
        Check(XmlUtil::Raw(_prev->_next) == Self(), weakWording ? checks.prevLinksHereWeak : checks.prevLinksHere);
        return true;
    }
};
