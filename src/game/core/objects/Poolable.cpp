#include "game/core/objects/Poolable.h"

#include "game/core/failure/Assert.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Pool chunks are never given back; the chain keeps them reachable from static
// storage so that a leak checker at exit does not mistake them for leaks. Each
// chunk starts with a header holding the link, padded so the blocks after it
// keep the heap's alignment. Constant-initialised, so it is ready before any
// constructor runs.
struct ChunkHeader {
    alignas(std::max_align_t) ChunkHeader* next;
};
ChunkHeader* chunks;

} // namespace

void Poolable::PoolRefill(std::size_t size)
{
    auto* raw = static_cast<unsigned char*>(::operator new(sizeof(ChunkHeader) + CHUNK_BLOCK_COUNT * size));
    auto* header = reinterpret_cast<ChunkHeader*>(raw);
    header->next = chunks;
    chunks = header;

    // Pushed from the lowest address up, so the highest block goes out first.
    unsigned char* block = raw + sizeof(ChunkHeader);
    for (int i = 0; i < CHUNK_BLOCK_COUNT; ++i, block += size) {
        PoolSetLink(block, _poolHeads[size]);
        _poolHeads[size] = block;
    }
}

void* Poolable::PoolNewSlow(std::size_t size)
{
    ASSERT(size >= sizeof(void*));

    void* block;
    if (!PoolKeepsSize(size)) {
        // Too small blocks can only be reached while an exception is already on
        // its way; the heap serves them so nothing is written past their end.
        block = ::operator new(size);
    } else {
        if (Heads()[size] == NULL)
            PoolRefill(size);
        ASSERT(Heads()[size] != NULL);
        if (Heads()[size] == NULL)
            throw std::bad_alloc();
        block = Heads()[size];
        Heads()[size] = PoolLinkOf(block);
    }
    std::memset(block, 0, size);
    return block;
}

void Poolable::PoolDeleteSlow(void* block, std::size_t size)
{
    // Blocks of the sizes the lists keep go back to them inline (operator delete).
    if (block == NULL)
        return;
    ASSERT(size >= sizeof(void*));
    ASSERT(!PoolKeepsSize(size));

    std::memset(block, POOL_FREED_BYTE, size);
    ::operator delete(block);
}
