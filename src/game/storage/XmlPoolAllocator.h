#pragma once
#include "game/core/Poolable.h"

#include <cstddef>
#include <string>

// Takes the small buffers of the reader's pieces (their lists and texts) from
// the object pools instead of the general heap: a document is made of very many
// of them, and they come and go with the document.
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
        // The pools take no block smaller than a pointer.
        return static_cast<T*>(Poolable::operator new(bytes < sizeof(void*) ? sizeof(void*) : bytes));
    }
    void deallocate(T* block, std::size_t count)
    {
        std::size_t bytes = count * sizeof(T);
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
