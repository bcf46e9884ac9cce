#include "game/core/objects/Poolable.h"

#include "game/core/failure/Assert.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Both are constant-initialised, so they are ready before any constructor runs.
void* heads[Poolable::POOLED_SIZE_LIMIT];

// Pool chunks are never given back; the chain keeps them reachable from static
// storage so that a leak checker at exit does not mistake them for leaks. Each
// chunk starts with a header holding the link, padded so the blocks after it
// keep the heap's alignment.
struct ChunkHeader {
    alignas(std::max_align_t) ChunkHeader* next;
};
ChunkHeader* chunks;

// Blocks of odd sizes are not pointer-aligned, so the link is copied bytewise.
void* LinkOf(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void SetLink(void* block, void* next) { std::memcpy(block, &next, sizeof next); }

void Refill(std::size_t size)
{
    auto* raw = static_cast<unsigned char*>(::operator new(sizeof(ChunkHeader) + Poolable::CHUNK_BLOCK_COUNT * size));
    auto* header = reinterpret_cast<ChunkHeader*>(raw);
    header->next = chunks;
    chunks = header;

    // Pushed from the lowest address up, so the highest block goes out first.
    unsigned char* block = raw + sizeof(ChunkHeader);
    for (int i = 0; i < Poolable::CHUNK_BLOCK_COUNT; ++i, block += size) {
        SetLink(block, heads[size]);
        heads[size] = block;
    }
}

} // namespace

void** Poolable::Heads() { return heads; }

void* Poolable::operator new(std::size_t size)
{
    ASSERT(size >= sizeof(void*));

    void* block;
    if (size < sizeof(void*) || size >= POOLED_SIZE_LIMIT) {
        // Too small blocks can only be reached while an exception is already on
        // its way; the heap serves them so nothing is written past their end.
        block = ::operator new(size);
    } else {
        if (Heads()[size] == NULL)
            Refill(size);
        ASSERT(Heads()[size] != NULL);
        if (Heads()[size] == NULL)
            throw std::bad_alloc();
        block = Heads()[size];
        Heads()[size] = LinkOf(block);
    }
    std::memset(block, 0, size);
    return block;
}

void Poolable::operator delete(void* block, std::size_t size)
{
    if (block == NULL)
        return;
    ASSERT(size >= sizeof(void*));

    std::memset(block, 0xFE, size);
    if (size < sizeof(void*) || size >= POOLED_SIZE_LIMIT) {
        ::operator delete(block);
        return;
    }
    SetLink(block, Heads()[size]);
    Heads()[size] = block;
}
