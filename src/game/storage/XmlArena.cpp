#include "game/storage/XmlArena.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t CHUNK_SIZE = XmlArena::CHUNK_SIZE;

// The addresses of the chunks held, in ascending order, so that the chunk of
// any block is found by a binary search; a release of a block that is not the
// arena's finds no chunk and leaves the block alone. Plain static storage,
// constant-initialised and never destroyed: documents kept in static objects
// are released after the program's own static destructors have run.
struct Registry {
    std::uintptr_t* chunks;
    std::size_t capacity;
    std::size_t count;
};
Registry registry;

constexpr std::size_t FIRST_CAPACITY = 64;

void Register(std::uintptr_t chunk)
{
    if (registry.count == registry.capacity) {
        std::size_t capacity = registry.capacity == 0 ? FIRST_CAPACITY : registry.capacity * 2;
        auto* chunks = static_cast<std::uintptr_t*>(std::malloc(capacity * sizeof(std::uintptr_t)));
        if (chunks == nullptr)
            throw std::bad_alloc();
        std::copy(registry.chunks, registry.chunks + registry.count, chunks);
        std::free(registry.chunks);
        registry.chunks = chunks;
        registry.capacity = capacity;
    }
    std::uintptr_t* end = registry.chunks + registry.count;
    std::uintptr_t* place = std::upper_bound(registry.chunks, end, chunk);
    std::copy_backward(place, end, end + 1);
    *place = chunk;
    ++registry.count;
}

// The chunk that holds the address, or 0.
std::uintptr_t Find(std::uintptr_t address)
{
    std::uintptr_t* end = registry.chunks + registry.count;
    std::uintptr_t* after = std::upper_bound(registry.chunks, end, address);
    if (after == registry.chunks)
        return 0;
    std::uintptr_t chunk = after[-1];
    return address - chunk < CHUNK_SIZE ? chunk : 0;
}

void Unregister(std::uintptr_t chunk)
{
    std::uintptr_t* end = registry.chunks + registry.count;
    std::uintptr_t* place = std::lower_bound(registry.chunks, end, chunk);
    if (place == end || *place != chunk)
        return;
    std::copy(place + 1, end, place);
    --registry.count;
}

void DeleteChunk(void* chunk)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(chunk, CHUNK_SIZE);
#endif
    std::free(chunk);
}

} // namespace

std::uintptr_t XmlArena::FindChunk(std::uintptr_t address)
{
    std::uintptr_t chunk = Find(address);
    if (chunk != 0)
        _lastReleasedChunk = chunk;
    return chunk;
}

void XmlArena::ChunkEmptied(std::uintptr_t chunk)
{
    if (chunk == reinterpret_cast<std::uintptr_t>(_current))
        return;
    Unregister(chunk);
    if (chunk == _lastReleasedChunk)
        _lastReleasedChunk = NO_CHUNK;
    DeleteChunk(reinterpret_cast<void*>(chunk));
}

void XmlArena::StartChunk()
{
    // Plain heap blocks, one after the other at the heap's end: aligned ones
    // would split the heap around them, and its bookkeeping in the pieces
    // would take pages of their own.
    void* raw = std::malloc(CHUNK_SIZE);
    if (raw == nullptr)
        throw std::bad_alloc();
    try {
        Register(reinterpret_cast<std::uintptr_t>(raw));
    } catch (...) {
        std::free(raw);
        throw;
    }
    // Zero-filled once, as no block is handed out twice.
    std::memset(raw, 0, CHUNK_SIZE);
    // The chunk it replaces goes now if nothing is left in it, or else with
    // its last block.
    ChunkHeader* previous = _current;
    _current = new (raw) ChunkHeader{0};
    _currentUsed = sizeof(ChunkHeader);
    if (previous != nullptr && previous->liveBlocks == 0)
        ChunkEmptied(reinterpret_cast<std::uintptr_t>(previous));
}

std::size_t XmlArena::ChunkCount() { return registry.count; }
