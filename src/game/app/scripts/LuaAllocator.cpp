#include "game/app/scripts/LuaAllocator.h"

#include "game/core/failure/Assert.h"
#include "platform/win32/window/StopRequest.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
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

// How often a running script looks for a stop request: a check costs a call,
// and this many instructions take well under a millisecond.
constexpr int INSTRUCTIONS_BETWEEN_STOP_CHECKS = 10000;
// A request is left this long to the message queue, which takes it between
// frames; only a script that runs on past it is ended. A script of a frame
// that merely happens to run when the signal comes is left to finish, so
// nothing is cut short on the normal way out.
constexpr std::chrono::milliseconds STOP_GRACE(200);
constexpr char STOPPED_TEXT[] = "stopped: the program was asked to end";

// What one state holds, against its bound; the allocator's user data.
struct Account {
    std::size_t held = 0;
    std::size_t bound = 0;
    bool boundPassed = false;
};

bool scriptStopped = false;
bool stopSeen = false;
std::chrono::steady_clock::time_point stopSeenAt;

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
void* AllocateForLua(void* accountData, void* block, std::size_t oldSize, std::size_t newSize)
{
    Account& account = *static_cast<Account*>(accountData);
    std::size_t oldHeld = block ? oldSize : 0;
    if (newSize == 0) {
        FreeBlock(block);
        account.held -= oldHeld;
        return nullptr;
    }
    if (newSize > oldHeld && newSize - oldHeld > account.bound - std::min(account.bound, account.held)) {
        account.boundPassed = true;
        return block && newSize <= oldSize ? block : nullptr;
    }
    void* moved = AllocateBlock(newSize);
    if (!moved)
        return block && newSize <= oldSize ? block : nullptr;
    if (block) {
        std::memcpy(moved, block, std::min(oldSize, newSize));
        FreeBlock(block);
    }
    account.held = account.held - oldHeld + newSize;
    return moved;
}

// The count hook of every state. The error unwinds the script up to the
// program's call into it; a script's own pcall that catches it meets it again
// at its next check.
void CheckForStop(lua_State* L, lua_Debug*)
{
    if (!win32::IsStopRequested()) {
        stopSeen = false;
        return;
    }
    auto now = std::chrono::steady_clock::now();
    if (!stopSeen) {
        stopSeen = true;
        stopSeenAt = now;
    }
    if (now - stopSeenAt < STOP_GRACE)
        return;
    scriptStopped = true;
    lua_pushstring(L, STOPPED_TEXT);
    lua_error(L);
}

bool UserDataIsAligned(lua_State* L)
{
    void* probe = lua_newuserdata(L, 1);
    bool aligned = reinterpret_cast<std::uintptr_t>(probe) % OBJECT_ALIGNMENT == 0;
    lua_pop(L, 1);
    return aligned;
}

Account& AccountOf(lua_State* L)
{
    void* account = nullptr;
    lua_getallocf(L, &account);
    return *static_cast<Account*>(account);
}

} // namespace

lua_State* NewLuaState(std::size_t memoryBound)
{
    Account* account = new Account;
    account->bound = memoryBound;
    lua_State* L = lua_newstate(&AllocateForLua, account);
    if (!L) {
        delete account;
        return nullptr;
    }
    ASSERT(UserDataIsAligned(L));
    // Threads made later (coroutines) take the hook of the state.
    lua_sethook(L, &CheckForStop, LUA_MASKCOUNT, INSTRUCTIONS_BETWEEN_STOP_CHECKS);
    return L;
}

void CloseLuaState(lua_State* L)
{
    if (!L)
        return;
    Account* account = &AccountOf(L);
    lua_close(L);
    delete account;
}

bool TakeMemoryBoundPassed(lua_State* L)
{
    Account& account = AccountOf(L);
    bool passed = account.boundPassed;
    account.boundPassed = false;
    return passed;
}

bool TakeScriptStopped()
{
    bool stopped = scriptStopped;
    scriptStopped = false;
    return stopped;
}
