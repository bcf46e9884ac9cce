#pragma once
#include <cstddef>
#include <cstring>

// Base of every pooled class. Blocks of up to 1023 bytes come from free lists
// kept per exact byte size; the caller's size (the full object size, passed
// back by the sized delete) replaces a per-block header.
//
// Taking a block from its list and putting it back are inline: a class's own
// new and delete then know the size, so the block is filled without a call,
// and the program makes and deletes very many small objects (every object's
// link record among them). Everything else is left to the out-of-line part.
class Poolable {
public:
    static constexpr std::size_t POOLED_SIZE_LIMIT = 1024;
    static constexpr int CHUNK_BLOCK_COUNT = 64;

    // A zero-filled block of exactly `size` bytes.
    static void* operator new(std::size_t size)
    {
        if (PoolKeepsSize(size) && _poolHeads[size] != nullptr) {
            void* block = _poolHeads[size];
            _poolHeads[size] = PoolLinkOf(block);
            std::memset(block, 0, size);
            return block;
        }
        return PoolNewSlow(size);
    }
    // Fills the block with 0xFE and puts it back on its free list (or the heap).
    static void operator delete(void* block, std::size_t size)
    {
        if (block != nullptr && PoolKeepsSize(size)) {
            std::memset(block, POOL_FREED_BYTE, size);
            PoolSetLink(block, _poolHeads[size]);
            _poolHeads[size] = block;
            return;
        }
        PoolDeleteSlow(block, size);
    }

    // The free-list table: POOLED_SIZE_LIMIT heads indexed by block size. Each
    // free block keeps the link to the next one in its first pointer-sized bytes.
    // The table is zero-initialised static storage, so global constructors may
    // allocate before anything else has run.
    static void** Heads() { return _poolHeads; }

private:
    // The private names all start with Pool: nearly every class derives from
    // this one, and a name here hides a function of that name to them all.
    static constexpr unsigned char POOL_FREED_BYTE = 0xFE;

    static bool PoolKeepsSize(std::size_t size) { return size >= sizeof(void*) && size < POOLED_SIZE_LIMIT; }

    // Blocks of odd sizes are not pointer-aligned, so the link is copied bytewise.
    static void* PoolLinkOf(const void* block)
    {
        void* next;
        std::memcpy(&next, block, sizeof next);
        return next;
    }
    static void PoolSetLink(void* block, void* next) { std::memcpy(block, &next, sizeof next); }

    // Puts a new chunk's blocks on the size's free list.
    static void PoolRefill(std::size_t size);
    // operator new for an empty free list, and for sizes the lists do not keep.
    static void* PoolNewSlow(std::size_t size);
    // operator delete for NULL and for sizes the lists do not keep.
    static void PoolDeleteSlow(void* block, std::size_t size);

    static inline void* _poolHeads[POOLED_SIZE_LIMIT] = {};
};
