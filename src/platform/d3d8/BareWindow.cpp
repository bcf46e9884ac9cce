#include "platform/d3d8/BareWindow.h"

#include "platform/d3d8/GlApi.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace d3d8 {

namespace {

// Pictures are handed over in square textures of this side, the last one
// cut to the bytes left: the tank's own pictures are of many sizes, and the
// driver keeps each at four bytes a texel whatever its size.
constexpr int PICTURE_SIDE = 512;
constexpr int TEXEL_BYTES = 4;
// Each picture is drawn on a square of this side: the drawing is there to
// compile and run the driver's code, not to fill the window.
constexpr float DRAWN_SIDE = 64.0f;
// Room for the driver's log of a shader that does not compile.
constexpr GLsizei INFO_LOG_SIZE = 1024;

// Clip-space corners and texture coordinates of a square, as two triangles.
constexpr int SQUARE_VERTICES = 6;
constexpr float SQUARE_UV[SQUARE_VERTICES][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};

const char* const VERTEX_SHADER = R"(#version 120
attribute vec2 a_position;
attribute vec2 a_uv;
varying vec2 v_uv;
void main()
{
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_uv = a_uv;
}
)";

// The device's usual layer: the picture times the vertex colour (white here).
const char* const FRAGMENT_SHADER = R"(#version 120
uniform sampler2D u_texture;
uniform vec4 u_color;
varying vec2 v_uv;
void main()
{
    gl_FragColor = texture2D(u_texture, v_uv) * u_color;
}
)";

GLuint Compile(const GlApi& api, GLenum type, const char* source, std::string& error)
{
    GLuint shader = api.glCreateShader(type);
    api.glShaderSource(shader, 1, &source, nullptr);
    api.glCompileShader(shader);
    GLint ok = 0;
    api.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[INFO_LOG_SIZE] = {};
    api.glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    error = std::string("the bare window's shader does not compile: ") + log;
    api.glDeleteShader(shader);
    return 0;
}

GLuint LinkedProgram(const GlApi& api, std::string& error)
{
    GLuint vertex = Compile(api, GL_VERTEX_SHADER, VERTEX_SHADER, error);
    GLuint fragment = vertex ? Compile(api, GL_FRAGMENT_SHADER, FRAGMENT_SHADER, error) : 0;
    if (!fragment) {
        if (vertex)
            api.glDeleteShader(vertex);
        return 0;
    }
    GLuint program = api.glCreateProgram();
    api.glAttachShader(program, vertex);
    api.glAttachShader(program, fragment);
    api.glBindAttribLocation(program, 0, "a_position");
    api.glBindAttribLocation(program, 1, "a_uv");
    api.glLinkProgram(program);
    api.glDeleteShader(vertex);
    api.glDeleteShader(fragment);
    GLint ok = 0;
    api.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the bare window's program does not link";
        api.glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Hands pictureBytes of pictures to the driver and draws each once in a
// window of the size given; answers the driver's textures, or none with the
// reason in error.
std::vector<GLuint> DrawPictures(const GlApi& api, int width, int height, std::size_t pictureBytes, std::string& error)
{
    std::vector<GLuint> textures;
    GLuint program = LinkedProgram(api, error);
    if (!program)
        return textures;
    api.glUseProgram(program);
    api.glUniform1i(api.glGetUniformLocation(program, "u_texture"), 0);
    api.glUniform4f(api.glGetUniformLocation(program, "u_color"), 1.0f, 1.0f, 1.0f, 1.0f);
    api.glEnable(GL_BLEND);
    api.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const std::size_t rowBytes = std::size_t(PICTURE_SIDE) * TEXEL_BYTES;
    std::vector<std::uint32_t> texels(std::size_t(PICTURE_SIDE) * PICTURE_SIDE);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = std::uint32_t(i * 2654435761u); // every texel set, alpha included
    float drawnWidth = 2.0f * DRAWN_SIDE / float(width), drawnHeight = 2.0f * DRAWN_SIDE / float(height);
    float corners[SQUARE_VERTICES][2];
    for (int i = 0; i < SQUARE_VERTICES; ++i) {
        corners[i][0] = -1.0f + SQUARE_UV[i][0] * drawnWidth;
        corners[i][1] = -1.0f + SQUARE_UV[i][1] * drawnHeight;
    }
    api.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    api.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, SQUARE_UV);
    api.glEnableVertexAttribArray(0);
    api.glEnableVertexAttribArray(1);
    for (std::size_t left = pictureBytes; left > 0;) {
        int rows = int(std::min<std::size_t>(PICTURE_SIDE, (left + rowBytes - 1) / rowBytes));
        left -= std::min(left, std::size_t(rows) * rowBytes);
        GLuint texture = 0;
        api.glGenTextures(1, &texture);
        textures.push_back(texture);
        api.glBindTexture(GL_TEXTURE_2D, texture);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PICTURE_SIDE, rows, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        api.glDrawArrays(GL_TRIANGLES, 0, SQUARE_VERTICES);
    }
    api.glDisableVertexAttribArray(0);
    api.glDisableVertexAttribArray(1);
    api.glUseProgram(0);
    api.glDeleteProgram(program);
    return textures;
}

} // namespace

bool PresentOneBareFrame(int width, int height, std::string& error)
{
    return PresentOneBareFrame(width, height, 0, error);
}

bool PresentOneBareFrame(int width, int height, std::size_t pictureBytes, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    GlApi api;
    std::string missing;
    bool shown = context != nullptr;
    if (!shown)
        error = SDL_GetError();
    else if (!api.Load(missing)) {
        error = "the OpenGL entry point " + missing + " is missing";
        shown = false;
    }
    std::vector<GLuint> textures;
    if (shown) {
        api.glViewport(0, 0, width, height);
        api.glClearColor(0.0f, 0.2f, 0.4f, 1.0f);
        api.glClear(GL_COLOR_BUFFER_BIT);
        if (pictureBytes > 0) {
            textures = DrawPictures(api, width, height, pictureBytes, error);
            shown = !textures.empty();
        }
    }
    if (shown) {
        SDL_GL_SwapWindow(window);
        // The frame is shown once the driver has drawn it, not when it was asked for.
        api.glFinish();
        if (api.glGetError() != GL_NO_ERROR) {
            error = "the driver refused a step of the bare window's frame";
            shown = false;
        }
    }
    if (!textures.empty())
        api.glDeleteTextures(GLsizei(textures.size()), textures.data());
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

} // namespace d3d8
