#pragma once
// OpenGL entry points of the device, loaded through SDL once a context exists.
// Only the d3d8 layer includes this header.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace d3d8 {

// The list keeps its own layout: formatted, the macro calls would be laid
// out as one ever-deeper expression.
// clang-format off
#define CZ_GL_FUNCTIONS(X)                                                                                 \
    X(glGetString) X(glGetIntegerv) X(glGetError) X(glViewport) X(glClearColor) X(glClearDepth) X(glClear) \
    X(glEnable) X(glDisable) X(glBlendFunc) X(glDepthFunc) X(glDepthMask) X(glCullFace) X(glFrontFace)     \
    X(glClipPlane) X(glMatrixMode) X(glLoadIdentity) X(glScissor) X(glFinish) X(glFlush)                   \
    X(glGenTextures) X(glDeleteTextures) X(glBindTexture) X(glTexImage2D) X(glTexSubImage2D)               \
    X(glTexParameteri) X(glGetTexImage) X(glPixelStorei) X(glActiveTexture) X(glCopyTexSubImage2D)         \
    X(glGenSamplers) X(glDeleteSamplers) X(glBindSampler) X(glSamplerParameteri)                           \
    X(glGenFramebuffers) X(glDeleteFramebuffers) X(glBindFramebuffer) X(glFramebufferTexture2D)            \
    X(glFramebufferRenderbuffer) X(glCheckFramebufferStatus) X(glGenRenderbuffers)                         \
    X(glDeleteRenderbuffers) X(glBindRenderbuffer) X(glRenderbufferStorage) X(glBlitFramebuffer)           \
    X(glReadPixels) X(glReadBuffer) X(glDrawBuffer) X(glGetFramebufferAttachmentParameteriv)               \
    X(glCreateShader) X(glShaderSource) X(glCompileShader) X(glGetShaderiv) X(glGetShaderInfoLog)          \
    X(glCreateProgram) X(glAttachShader) X(glBindAttribLocation) X(glLinkProgram) X(glGetProgramiv)        \
    X(glGetProgramInfoLog) X(glUseProgram) X(glDeleteShader) X(glDeleteProgram) X(glGetUniformLocation)    \
    X(glUniform1i) X(glUniform1f) X(glUniform2f) X(glUniform4f) X(glUniformMatrix4fv)                      \
    X(glEnableVertexAttribArray) X(glDisableVertexAttribArray) X(glVertexAttribPointer) X(glDrawArrays)    \
    X(glGenBuffers) X(glDeleteBuffers) X(glBindBuffer) X(glBufferData) X(glFenceSync) X(glClientWaitSync)  \
    X(glDeleteSync)
// clang-format on

struct GlApi {
#define CZ_GL_MEMBER(name) decltype(&::name) name = nullptr;
    CZ_GL_FUNCTIONS(CZ_GL_MEMBER)
#undef CZ_GL_MEMBER
    // The device does without it where the driver lacks it: null then.
    decltype(&::glClipControl) glClipControl = nullptr;

    // Loads every entry point from the current context; false names the first one
    // missing. A test may name one to take as missing (it stays as it was).
    bool Load(std::string& missing, const char* hidden = nullptr);
    // Every entry point becomes one that does nothing and answers zero (a
    // null pointer, GL_NO_ERROR), until the next Load: nothing reaches the
    // driver any more, whatever the device is in the middle of.
    void Disconnect();
};

// The entry points of the current context (every device shares one loader).
extern GlApi gl;

} // namespace d3d8
