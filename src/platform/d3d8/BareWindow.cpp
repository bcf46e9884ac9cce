#include "platform/d3d8/BareWindow.h"

#include <SDL.h>

namespace d3d8 {

namespace {

constexpr unsigned GL_COLOR_BUFFER_BIT_VALUE = 0x4000;

using ClearColor = void (*)(float, float, float, float);
using Clear = void (*)(unsigned);
using Finish = void (*)();

} // namespace

bool PresentOneBareFrame(int width, int height, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    bool shown = context && clearColor && clear && finish;
    if (shown) {
        clearColor(0.0f, 0.2f, 0.4f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT_VALUE);
        SDL_GL_SwapWindow(window);
        // The frame is shown once the driver has drawn it, not when it was asked for.
        finish();
    } else {
        error = SDL_GetError();
    }
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

} // namespace d3d8
