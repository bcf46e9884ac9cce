#pragma once
#include "game/core/objects/Poolable.h"
#include "game/storage/xml/document/XmlArena.h"

#include <cstddef>
#include <string>

// Takes the small buffers of the reader's pieces (their lists and texts) from
// the reader's arena while a document is read, and from the object pools
// otherwise, instead of the general heap: a document is made of very many of
// them, and they come and go with the document.
template <class T>
class XmlPoolAllocator {
public:
    using value_type = T;

    XmlPoolAllocator() = default;
    template <class U>
    XmlPoolAllocator(const XmlPoolAllocator<U>&)
    {
    }

    T* allocate(std::size_t count)
    {
        std::size_t bytes = count * sizeof(T);
        if (void* block = XmlArena::Allocate(bytes))
            return static_cast<T*>(block);
        // The pools take no block smaller than a pointer.
        return static_cast<T*>(Poolable::operator new(bytes < sizeof(void*) ? sizeof(void*) : bytes));
    }
    void deallocate(T* block, std::size_t count)
    {
        std::size_t bytes = count * sizeof(T);
        if (!XmlArena::Release(block, bytes))
            Poolable::operator delete(block, bytes < sizeof(void*) ? sizeof(void*) : bytes);
    }

    template <class U>
    bool operator==(const XmlPoolAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const XmlPoolAllocator<U>&) const
    {
        return false;
    }
};

// A text kept by a piece of the input.
using XmlPooledString = std::basic_string<char, std::char_traits<char>, XmlPoolAllocator<char>>;
