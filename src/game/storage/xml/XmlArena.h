#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Where the reader puts the pieces of the documents it reads: their nodes,
// attributes and texts are carved one after the other from large chunks
// instead of being taken from the per-size pools one by one. A document is
// then laid out in memory in the order it is read and released, and a chunk
// goes back to the heap at once when the last of its blocks is released.
//
// A block may outlive its document (a caller may keep or move a node): its
// chunk then simply stays until that block goes too. Blocks are never reused
// within a chunk, which is why only reads use the arena: a tree that code
// keeps editing takes its blocks from the pools, which do reuse them.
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
        // Zero already: a chunk is zero-filled when it is made, and no block
        // is handed out twice.
        return block;
    }

    // Takes back a block that Allocate gave and answers true; answers false,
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
        // Filled as the pools fill released blocks, so that a piece used after
        // its release shows up the same way.
        std::memset(block, RELEASED_FILL, size);
#if defined(__SANITIZE_ADDRESS__)
        ASAN_POISON_MEMORY_REGION(block, size);
#endif
        if (--reinterpret_cast<ChunkHeader*>(chunk)->liveBlocks == 0)
            ChunkEmptied(chunk);
        return true;
    }

    // For tests: how many chunks are held.
    static std::size_t ChunkCount();

    // A chunk's size: well below the size from which the heap maps blocks
    // from the system one by one.
    static constexpr std::size_t CHUNK_SIZE = 64 * 1024;
    // Larger blocks come from the pools, as there are few of them and so that
    // a chunk wastes little at its end.
    static constexpr std::size_t MAX_BLOCK_SIZE = 1023;

private:
    static constexpr std::size_t BLOCK_ALIGNMENT = alignof(void*);
    static constexpr int RELEASED_FILL = 0xFE;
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

    // The chunk that blocks are carved from, and where its free part starts.
    // It stays between reads, so that small documents read one after the other
    // share chunks.
    static inline ChunkHeader* _current = nullptr;
    static inline std::size_t _currentUsed = 0;
    static inline int _openScopes = 0;
    static inline std::uintptr_t _lastReleasedChunk = NO_CHUNK;
};
