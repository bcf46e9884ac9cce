#pragma once
#include "game/core/failure/AddressSanitizer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(CZ_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

// Where the reader puts the pieces of the documents it reads: their nodes,
// attributes and texts are carved one after the other from large chunks
// instead of being taken from the per-size pools one by one. A document is
// then laid out in memory in the order it is read and released. A released
// block is only counted off its chunk: nothing is filled or handed back block
// by block, and a chunk goes back whole when the last of its blocks is
// released, ready to be carved again without being cleared (each block is
// cleared as it is handed out, which writes lines the reader writes anyway).
//
// A block may outlive its document (a caller may keep or move a node): its
// chunk then simply stays until that block goes too. Blocks are never reused
// within a chunk, which is why only reads use the arena: a tree that code
// keeps editing takes its blocks from the pools, which do reuse them.
//
// Under the address sanitizer every released block is marked unusable at
// once, and so is a whole chunk when it goes back, so that a piece used after
// its document's release is reported.
//
// Like the pools, the arena is for the program's main thread.
class XmlArena {
public:
    // While one is alive, the XML pieces made take their blocks from the arena.
    class Scope {
    public:
        Scope() { ++_openScopes; }
        ~Scope() { --_openScopes; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // While one is alive, the emptied slabs that go back to the system are
    // gathered, and given back when the outermost one ends, adjacent ones in
    // one call: a tree's release empties many, and the system takes a range
    // of them back at a fraction of the cost of taking them one by one.
    class ReleaseScope {
    public:
        ReleaseScope() { ++_openReleaseScopes; }
        ~ReleaseScope()
        {
            if (--_openReleaseScopes == 0)
                ReturnGatheredSlabs();
        }
        ReleaseScope(const ReleaseScope&) = delete;
        ReleaseScope& operator=(const ReleaseScope&) = delete;
    };

    // A zero-filled block of at least `size` bytes, aligned for a pointer,
    // while a Scope is alive; NULL otherwise and for blocks too large for a
    // chunk, which the caller then takes from the pools.
    static void* Allocate(std::size_t size)
    {
        if (_openScopes == 0 || size > MAX_BLOCK_SIZE)
            return nullptr;
        std::size_t rounded = (size + BLOCK_ALIGNMENT - 1) & ~(BLOCK_ALIGNMENT - 1);
        if (_current == nullptr || _currentUsed + rounded > CHUNK_SIZE)
            StartChunk();
        void* block = reinterpret_cast<char*>(_current) + _currentUsed;
        _currentUsed += rounded;
        ++_current->liveBlocks;
        std::memset(block, 0, rounded);
        return block;
    }

    // Counts off a block that Allocate gave and answers true; answers false,
    // touching nothing, for a block that did not come from the arena. Inline,
    // as a document's release calls it for each of its blocks: those come one
    // after the other from the same chunk, which is then known already.
    static bool Release(void* block, std::size_t size)
    {
        if (block == nullptr)
            return false;
        auto address = reinterpret_cast<std::uintptr_t>(block);
        std::uintptr_t chunk = _lastReleasedChunk;
        if (address - chunk >= CHUNK_SIZE) {
            chunk = FindChunk(address);
            if (chunk == 0)
                return false;
        }
#if defined(CZ_ADDRESS_SANITIZER)
        ASAN_POISON_MEMORY_REGION(block, size);
#else
        static_cast<void>(size);
#endif
        if (--reinterpret_cast<ChunkHeader*>(chunk)->liveBlocks == 0)
            ChunkEmptied(chunk);
        return true;
    }

    // For tests: how many chunks are held, how many emptied slabs are kept
    // mapped for the next reads, and how many slabs are mapped in all.
    static std::size_t ChunkCount();
    static std::size_t SpareSlabCount();
    static std::size_t MappedSlabCount();

    // A chunk's size: well below the size from which the heap maps blocks
    // from the system one by one.
    static constexpr std::size_t CHUNK_SIZE = 64 * 1024;
    // Larger blocks come from the pools, as there are few of them and so that
    // a chunk wastes little at its end.
    static constexpr std::size_t MAX_BLOCK_SIZE = 1023;
    // Emptied slabs of chunks kept mapped for the next reads; the others go
    // back to the system.
    static constexpr std::size_t MAX_SPARE_SLABS = 4;

private:
    static constexpr std::size_t BLOCK_ALIGNMENT = alignof(void*);
    // No chunk's address: the addresses within a chunk's size above it are
    // the system's, never a block's, and NULL is not among them.
    static constexpr std::uintptr_t NO_CHUNK = ~std::uintptr_t(0) - CHUNK_SIZE;

    // At the start of every chunk; the blocks follow it.
    struct ChunkHeader {
        alignas(std::max_align_t) std::size_t liveBlocks;
    };

    // The held chunk that holds the address, remembered as the last released
    // from; 0 when there is none.
    static std::uintptr_t FindChunk(std::uintptr_t address);
    // Frees the chunk unless blocks are still carved from it.
    static void ChunkEmptied(std::uintptr_t chunk);
    // A new chunk to carve blocks from.
    static void StartChunk();
    // Gives back the slabs gathered while a ReleaseScope was alive.
    static void ReturnGatheredSlabs();

    // The chunk that blocks are carved from, and where its free part starts.
    // It stays between reads, so that small documents read one after the other
    // share chunks.
    static inline ChunkHeader* _current = nullptr;
    static inline std::size_t _currentUsed = 0;
    static inline int _openScopes = 0;
    static inline int _openReleaseScopes = 0;
    static inline std::uintptr_t _lastReleasedChunk = NO_CHUNK;
};
