#include "platform/d3d8/GlApi.h"

#include <SDL.h>

namespace d3d8 {

GlApi gl;

bool GlApi::Load(std::string& missing)
{
#define CZ_GL_LOAD(fn)                                                          \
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
