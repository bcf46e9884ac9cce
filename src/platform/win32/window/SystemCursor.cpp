#include "platform/win32/window/SystemCursor.h"

#include <SDL.h>

namespace win32 {

namespace {

struct CursorState {
    int displayCount = 0;
    SystemCursorShape shape = SystemCursorShape::ARROW;
    SDL_Cursor* cursors[3] = {nullptr, nullptr, nullptr};
};

CursorState& Cursors()
{
    static CursorState state;
    return state;
}

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

int ShowCursor(bool show)
{
    CursorState& state = Cursors();
    state.displayCount += show ? 1 : -1;
    if (VideoRunning())
        SDL_ShowCursor(state.displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return state.displayCount;
}

void SetCursor(SystemCursorShape shape)
{
    CursorState& state = Cursors();
    state.shape = shape;
    if (!VideoRunning())
        return;
    int index = static_cast<int>(shape);
    if (!state.cursors[index]) {
        static const SDL_SystemCursor ids[3] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_NO};
        state.cursors[index] = SDL_CreateSystemCursor(ids[index]);
    }
    if (state.cursors[index])
        SDL_SetCursor(state.cursors[index]);
}

SystemCursorShape GetCursorShape() { return Cursors().shape; }

void ReleaseSystemCursors()
{
    for (SDL_Cursor*& cursor : Cursors().cursors) {
        if (cursor)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
}

} // namespace win32
