#include "game/storage/xml/document/XmlArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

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

// Room for one more item in a list kept in plain malloc'ed storage (see the
// registry above): doubled when full.
template <class Item>
void MakeRoomForOne(Item*& items, std::size_t count, std::size_t& capacity)
{
    if (count < capacity)
        return;
    std::size_t grown = capacity == 0 ? FIRST_CAPACITY : capacity * 2;
    auto* moved = static_cast<Item*>(std::malloc(grown * sizeof(Item)));
    if (moved == nullptr)
        throw std::bad_alloc();
    std::copy(items, items + count, moved);
    std::free(items);
    items = moved;
    capacity = grown;
}

void Register(std::uintptr_t chunk)
{
    MakeRoomForOne(registry.chunks, registry.count, registry.capacity);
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

// Chunks are cut from slabs of the size of a large page, mapped at a boundary
// of that size and offered to the kernel as one large page: a process that
// reads its files once meets each page of a chunk for the first time, and one
// large page costs one fault where the small pages of the same span cost 512.
// When its last chunk is deleted a slab is kept for the next reads, up to a
// few, its pages left for the kernel to take back if memory runs short; the
// others go back to the system.
constexpr std::size_t SLAB_SIZE = 2 * 1024 * 1024;
constexpr std::size_t CHUNKS_PER_SLAB = SLAB_SIZE / CHUNK_SIZE;
static_assert(CHUNKS_PER_SLAB == 32, "a slab's chunks fill one mask");
constexpr std::uint32_t FULL_SLAB = ~std::uint32_t(0);
// Enough for the files the program reads one after the other in a warm
// process; a larger document maps the rest afresh.
constexpr std::size_t MAX_SPARE_SLABS = XmlArena::MAX_SPARE_SLABS;

struct Slab {
    std::uintptr_t base;
    // Bit i is set while the i-th chunk of the slab is in use.
    std::uint32_t usedMask;
};
// Few slabs are held at a time (one for every two megabytes read and kept):
// a plain list, in static storage for the same reason as the registry.
struct Slabs {
    Slab* slabs;
    std::size_t capacity;
    std::size_t count;
    // Of those, how many have no chunk in use.
    std::size_t spare;
};
Slabs slabs;

Slab* SlabOf(std::uintptr_t chunk)
{
    std::uintptr_t base = chunk & ~(SLAB_SIZE - 1);
    for (std::size_t i = 0; i < slabs.count; ++i)
        if (slabs.slabs[i].base == base)
            return &slabs.slabs[i];
    return nullptr;
}

// Where the last slab was mapped; the next is asked for just below it.
std::uintptr_t lastMappedSlab = 0;

// A mapping of a slab's size at a boundary of that size, or 0. Slabs are
// mapped next to each other where the address space allows, so that
// ReturnGatheredSlabs gives back long runs of them in one call each.
std::uintptr_t MapSlab()
{
    if (lastMappedSlab > SLAB_SIZE) {
        // Only a hint: the system maps elsewhere if the place is taken.
        auto* wanted = reinterpret_cast<void*>(lastMappedSlab - SLAB_SIZE);
        void* mapped = ::mmap(wanted, SLAB_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == wanted) {
            lastMappedSlab = reinterpret_cast<std::uintptr_t>(mapped);
            ::madvise(mapped, SLAB_SIZE, MADV_HUGEPAGE);
            return lastMappedSlab;
        }
        if (mapped != MAP_FAILED)
            ::munmap(mapped, SLAB_SIZE);
    }
    // Twice the size, so that an aligned slab lies inside; the rest goes back.
    void* mapped = ::mmap(nullptr, 2 * SLAB_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return 0;
    auto start = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t base = (start + SLAB_SIZE - 1) & ~(SLAB_SIZE - 1);
    if (base > start)
        ::munmap(mapped, base - start);
    std::uintptr_t end = start + 2 * SLAB_SIZE;
    if (end > base + SLAB_SIZE)
        ::munmap(reinterpret_cast<void*>(base + SLAB_SIZE), end - (base + SLAB_SIZE));
    // Only advice: without large pages the slab is made of small ones.
    ::madvise(reinterpret_cast<void*>(base), SLAB_SIZE, MADV_HUGEPAGE);
    lastMappedSlab = base;
    return base;
}

// A chunk from a slab with room, or from a new slab. Its contents are
// whatever its last use left: blocks are cleared as they are handed out.
void* NewChunk()
{
    void* chunk = nullptr;
    for (std::size_t i = 0; i < slabs.count && chunk == nullptr; ++i) {
        Slab& slab = slabs.slabs[i];
        if (slab.usedMask != FULL_SLAB) {
            int index = __builtin_ctz(~slab.usedMask);
            if (slab.usedMask == 0)
                --slabs.spare;
            slab.usedMask |= 1u << index;
            chunk = reinterpret_cast<void*>(slab.base + std::size_t(index) * CHUNK_SIZE);
        }
    }
    if (chunk == nullptr) {
        MakeRoomForOne(slabs.slabs, slabs.count, slabs.capacity);
        std::uintptr_t base = MapSlab();
        if (base == 0)
            throw std::bad_alloc();
        slabs.slabs[slabs.count++] = Slab{base, 1u};
        chunk = reinterpret_cast<void*>(base);
    }
#if defined(CZ_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(chunk, CHUNK_SIZE);
#endif
    return chunk;
}

// Emptied slabs gathered to go back to the system together (see
// XmlArena::ReleaseScope); plain static storage like the lists above.
struct Gathered {
    std::uintptr_t* bases;
    std::size_t capacity;
    std::size_t count;
};
Gathered gathered;

void Unmap(std::uintptr_t base, std::size_t size)
{
#if defined(CZ_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(base), size);
#endif
    ::munmap(reinterpret_cast<void*>(base), size);
}

// gather: whether a slab that empties and is not kept waits for
// ReturnGatheredSlabs instead of going back at once.
void DeleteChunk(void* chunk, bool gather)
{
    auto address = reinterpret_cast<std::uintptr_t>(chunk);
    Slab* slab = SlabOf(address);
    if (slab == nullptr)
        return;
#if defined(CZ_ADDRESS_SANITIZER)
    ASAN_POISON_MEMORY_REGION(chunk, CHUNK_SIZE);
#endif
    slab->usedMask &= ~(1u << ((address - slab->base) / CHUNK_SIZE));
    if (slab->usedMask != 0)
        return;
    if (slabs.spare < MAX_SPARE_SLABS) {
        // The pages stay mapped, so a later read writes them without a fault,
        // unless the kernel needed them meanwhile and maps zero pages again.
        ::madvise(reinterpret_cast<void*>(slab->base), SLAB_SIZE, MADV_FREE);
        ++slabs.spare;
        return;
    }
    bool gathering = false;
    if (gather) {
        try {
            MakeRoomForOne(gathered.bases, gathered.count, gathered.capacity);
            gathering = true;
        } catch (const std::bad_alloc&) {
            // Then it simply goes back at once.
        }
    }
    if (gathering)
        gathered.bases[gathered.count++] = slab->base;
    else
        Unmap(slab->base, SLAB_SIZE);
    *slab = slabs.slabs[--slabs.count];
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
    DeleteChunk(reinterpret_cast<void*>(chunk), _openReleaseScopes > 0);
}

void XmlArena::StartChunk()
{
    void* raw = NewChunk();
    try {
        Register(reinterpret_cast<std::uintptr_t>(raw));
    } catch (...) {
        DeleteChunk(raw, false);
        throw;
    }
    // The chunk it replaces goes now if nothing is left in it, or else with
    // its last block.
    ChunkHeader* previous = _current;
    _current = new (raw) ChunkHeader{0};
    _currentUsed = sizeof(ChunkHeader);
    if (previous != nullptr && previous->liveBlocks == 0)
        ChunkEmptied(reinterpret_cast<std::uintptr_t>(previous));
}

std::size_t XmlArena::ChunkCount() { return registry.count; }

std::size_t XmlArena::SpareSlabCount() { return slabs.spare; }

std::size_t XmlArena::MappedSlabCount() { return slabs.count + gathered.count; }

void XmlArena::ReturnGatheredSlabs()
{
    // Runs of adjacent slabs go back in one call each.
    std::sort(gathered.bases, gathered.bases + gathered.count);
    std::size_t i = 0;
    while (i < gathered.count) {
        std::size_t end = i + 1;
        while (end < gathered.count && gathered.bases[end] == gathered.bases[end - 1] + SLAB_SIZE)
            ++end;
        Unmap(gathered.bases[i], (end - i) * SLAB_SIZE);
        i = end;
    }
    gathered.count = 0;
}
