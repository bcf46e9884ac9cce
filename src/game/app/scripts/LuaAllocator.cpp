#include "game/app/scripts/LuaAllocator.h"

#include "game/core/failure/Assert.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// luabind builds its C++ objects inside Lua userdata and declares them with the
// 16-byte alignment of the largest scalar, but Lua 5.2 puts userdata contents
// behind a 40-byte header, 8 bytes off such a boundary; code built for the
// stricter alignment may fault on them. Every block of the state therefore
// starts 8 bytes past a 16-byte boundary, which puts each userdata's contents
// on one; Lua's own data needs no more than 8.
constexpr std::size_t OBJECT_ALIGNMENT = 16;
constexpr std::size_t BLOCK_OFFSET = 8;

void* AllocateBlock(std::size_t size)
{
    if (size > SIZE_MAX - BLOCK_OFFSET - OBJECT_ALIGNMENT)
        return nullptr;
    std::size_t total = (size + BLOCK_OFFSET + OBJECT_ALIGNMENT - 1) / OBJECT_ALIGNMENT * OBJECT_ALIGNMENT;
    char* base = static_cast<char*>(std::aligned_alloc(OBJECT_ALIGNMENT, total));
    return base ? base + BLOCK_OFFSET : nullptr;
}

void FreeBlock(void* block)
{
    if (block)
        std::free(static_cast<char*>(block) - BLOCK_OFFSET);
}

// Lua's allocator contract: size 0 frees; a null block is a new one (its old
// size then names the kind of object); a block that shrinks never fails.
void* AllocateForLua(void*, void* block, std::size_t oldSize, std::size_t newSize)
{
    if (newSize == 0) {
        FreeBlock(block);
        return nullptr;
    }
    void* moved = AllocateBlock(newSize);
    if (!moved)
        return block && newSize <= oldSize ? block : nullptr;
    if (block) {
        std::memcpy(moved, block, std::min(oldSize, newSize));
        FreeBlock(block);
    }
    return moved;
}

bool UserDataIsAligned(lua_State* L)
{
    void* probe = lua_newuserdata(L, 1);
    bool aligned = reinterpret_cast<std::uintptr_t>(probe) % OBJECT_ALIGNMENT == 0;
    lua_pop(L, 1);
    return aligned;
}

} // namespace

lua_State* NewLuaState()
{
    lua_State* L = lua_newstate(&AllocateForLua, nullptr);
    if (L)
        ASSERT(UserDataIsAligned(L));
    return L;
}
