#include "platform/d3d8/GlApi.h"

#include <SDL.h>

#include <cstring>

namespace d3d8 {

GlApi gl;

bool GlApi::Load(std::string& missing, const char* hidden)
{
#define CZ_GL_LOAD(fn)                                                          \
    if (hidden && std::strcmp(hidden, #fn) == 0) {                              \
        missing = #fn;                                                          \
        return false;                                                           \
    }                                                                           \
    fn = reinterpret_cast<decltype(&::fn)>(SDL_GL_GetProcAddress(#fn));        \
    if (!fn) {                                                                  \
        missing = #fn;                                                          \
        return false;                                                           \
    }
    CZ_GL_FUNCTIONS(CZ_GL_LOAD)
#undef CZ_GL_LOAD
    return true;
}

} // namespace d3d8
