/*
 * Fills the table of OpenGL function pointers through SDL's loader, and can later swap every
 * loaded pointer for one that does nothing. Load needs a current context, and its answer tells
 * whether the whole list was found. Both methods walk the same macro list, so an entry added there
 * is loaded and silenced alike. glClipControl is handled apart from the list because it may stay
 * null.
 */
#include "platform/d3d8/GlApi.h"

#include <SDL.h>

#include <cstring>

namespace d3d8 {

GlApi gl;

namespace {

// The version whose core has glClipControl.
constexpr GLint CLIP_CONTROL_MAJOR = 4, CLIP_CONTROL_MINOR = 5;

// An entry point's stand-in, of the same type: it does nothing and answers zero.
template <typename Entry>
struct Inert;
template <typename Result, typename... Arguments>
struct Inert<Result (*)(Arguments...)> {
    // Result() is valid for void too, so one template serves entries with and without an answer.
    static Result Call(Arguments...) { return Result(); }
};

} // namespace

bool GlApi::Load(std::string& missing, const char* hidden)
{
// A miss returns midway: entries earlier in the list already hold new pointers, later ones keep
// what they had.
#define CZ_GL_LOAD(fn)                                                                                                 \
    if (hidden && std::strcmp(hidden, #fn) == 0) {                                                                     \
        missing = #fn;                                                                                                 \
        return false;                                                                                                  \
    }                                                                                                                  \
    fn = reinterpret_cast<decltype(&::fn)>(SDL_GL_GetProcAddress(#fn));                                                \
    if (!fn) {                                                                                                         \
        missing = #fn;                                                                                                 \
        return false;                                                                                                  \
    }
    CZ_GL_FUNCTIONS(CZ_GL_LOAD)
#undef CZ_GL_LOAD
    // The name alone says nothing: Mesa hands out an entry for any name.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // A 4.6 context passes on its minor number and a 5.0 one on its major; a 3.3 context passes
    // only through the extension.
    bool clipControl = major > CLIP_CONTROL_MAJOR || (major == CLIP_CONTROL_MAJOR && minor >= CLIP_CONTROL_MINOR) ||
                       SDL_GL_ExtensionSupported("GL_ARB_clip_control");
    glClipControl =
        clipControl ? reinterpret_cast<decltype(&::glClipControl)>(SDL_GL_GetProcAddress("glClipControl")) : nullptr;
    return true;
}

void GlApi::Disconnect()
{
#define CZ_GL_INERT(fn) fn = &Inert<decltype(&::fn)>::Call;
    CZ_GL_FUNCTIONS(CZ_GL_INERT)
#undef CZ_GL_INERT
    if (glClipControl)
        glClipControl = &Inert<decltype(&::glClipControl)>::Call;
}

} // namespace d3d8
