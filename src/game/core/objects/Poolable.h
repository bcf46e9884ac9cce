#pragma once
#include <cstddef>

// Base of every pooled class. Blocks of up to 1023 bytes come from free lists
// kept per exact byte size; the caller's size (the full object size, passed
// back by the sized delete) replaces a per-block header.
class Poolable {
public:
    static constexpr std::size_t POOLED_SIZE_LIMIT = 1024;
    static constexpr int CHUNK_BLOCK_COUNT = 64;

    // A zero-filled block of exactly `size` bytes.
    static void* operator new(std::size_t size);
    // Fills the block with 0xFE and puts it back on its free list (or the heap).
    static void operator delete(void* block, std::size_t size);

    // The free-list table: POOLED_SIZE_LIMIT heads indexed by block size. Each
    // free block keeps the link to the next one in its first pointer-sized bytes.
    // The table is zero-initialised static storage, so global constructors may
    // allocate before anything else has run.
    static void** Heads();
};
