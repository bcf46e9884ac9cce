#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/Interface.h"
#include "game/storage/xml/document/XmlArena.h"

#include <cstddef>

// Base of XML nodes and attributes. The visit mark is set from construction on
// and renewed on everything that navigation hands out.
class XmlVisitable : public virtual Interface {
public:
    ~XmlVisitable() noexcept(false) override { ASSERT(_isVisited); }

    virtual void Visit() { _isVisited = true; }

    // Nodes and attributes made while a document is read come from the reader's
    // arena; all others from the pools.
    static void* operator new(std::size_t size)
    {
        void* block = XmlArena::Allocate(size);
        return block != nullptr ? block : Poolable::operator new(size);
    }
    static void operator delete(void* block, std::size_t size)
    {
        if (!XmlArena::Release(block, size))
            Poolable::operator delete(block, size);
    }

protected:
    bool _isVisited = true;
};
