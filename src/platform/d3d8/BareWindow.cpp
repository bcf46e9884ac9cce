#include "platform/d3d8/BareWindow.h"

#include "platform/d3d8/DriverLibraries.h"
#include "platform/d3d8/GlApi.h"
#include "platform/d3d8/GlShaders.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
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
// The filled frames' picture: a layer of a tank is a small picture drawn
// magnified over much of the screen.
constexpr int FILL_PICTURE_SIDE = 256;
// Frames drawn before the measured ones, while the driver compiles its code.
constexpr int FILL_WARM_UP_FRAMES = 10;
constexpr double MS_PER_SECOND = 1000.0;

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

GLuint LinkedProgram(const GlApi& api, std::string& error)
{
    std::string log;
    GLuint vertex = CompileShader(api, GL_VERTEX_SHADER, VERTEX_SHADER, log);
    GLuint fragment = vertex ? CompileShader(api, GL_FRAGMENT_SHADER, FRAGMENT_SHADER, log) : 0;
    GLuint program = fragment ? LinkProgram(api, vertex, fragment, {{0, "a_position"}, {1, "a_uv"}}, log) : 0;
    if (vertex && !fragment)
        api.glDeleteShader(vertex);
    if (!program)
        error = "the bare window's shaders do not build: " + log;
    return program;
}

// Fills the pixels of a square picture of the side given, alpha included.
std::vector<std::uint32_t> PictureTexels(int side)
{
    std::vector<std::uint32_t> texels(std::size_t(side) * side);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = std::uint32_t(i * 2654435761u);
    return texels;
}

// A picture handed to the driver, filtered as the device filters a layer.
GLuint MakeTexture(const GlApi& api, int width, int rows, const std::uint32_t* texels)
{
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    api.glBindTexture(GL_TEXTURE_2D, texture);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, rows, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    return texture;
}

// Sets up the layer's program and blending; answers the program, or 0 with
// the reason in error.
GLuint UseLayerProgram(const GlApi& api, std::string& error)
{
    GLuint program = LinkedProgram(api, error);
    if (!program)
        return 0;
    api.glUseProgram(program);
    api.glUniform1i(api.glGetUniformLocation(program, "u_texture"), 0);
    api.glUniform4f(api.glGetUniformLocation(program, "u_color"), 1.0f, 1.0f, 1.0f, 1.0f);
    api.glEnable(GL_BLEND);
    api.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    api.glEnableVertexAttribArray(0);
    api.glEnableVertexAttribArray(1);
    return program;
}

void EndLayerProgram(const GlApi& api, GLuint program)
{
    api.glDisableVertexAttribArray(0);
    api.glDisableVertexAttribArray(1);
    api.glUseProgram(0);
    api.glDeleteProgram(program);
}

// Clip-space corners of a rectangle from the window's lower left corner, as
// two triangles in SQUARE_UV's order; sizes in shares of the window.
struct Corners {
    float at[SQUARE_VERTICES][2];
};
Corners RectangleCorners(float widthShare, float heightShare)
{
    Corners corners{};
    for (int i = 0; i < SQUARE_VERTICES; ++i) {
        corners.at[i][0] = -1.0f + SQUARE_UV[i][0] * 2.0f * widthShare;
        corners.at[i][1] = -1.0f + SQUARE_UV[i][1] * 2.0f * heightShare;
    }
    return corners;
}

void DrawRectangle(const GlApi& api, const Corners& corners)
{
    api.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners.at);
    api.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, SQUARE_UV);
    api.glDrawArrays(GL_TRIANGLES, 0, SQUARE_VERTICES);
}

// Hands pictureBytes of pictures to the driver and draws each once in a
// window of the size given; answers the driver's textures, or none with the
// reason in error.
std::vector<GLuint> DrawPictures(const GlApi& api, int width, int height, std::size_t pictureBytes, std::string& error)
{
    std::vector<GLuint> textures;
    GLuint program = UseLayerProgram(api, error);
    if (!program)
        return textures;
    const std::size_t rowBytes = std::size_t(PICTURE_SIDE) * TEXEL_BYTES;
    std::vector<std::uint32_t> texels = PictureTexels(PICTURE_SIDE);
    Corners corners = RectangleCorners(DRAWN_SIDE / float(width), DRAWN_SIDE / float(height));
    for (std::size_t left = pictureBytes; left > 0;) {
        int rows = int(std::min<std::size_t>(PICTURE_SIDE, (left + rowBytes - 1) / rowBytes));
        left -= std::min(left, std::size_t(rows) * rowBytes);
        textures.push_back(MakeTexture(api, PICTURE_SIDE, rows, texels.data()));
        DrawRectangle(api, corners);
    }
    EndLayerProgram(api, program);
    return textures;
}

// One frame covering the window `screens` times: whole covers, then a strip
// of the window's height for what is left.
void DrawFilledFrame(const GlApi& api, double screens)
{
    api.glClear(GL_COLOR_BUFFER_BIT);
    static const Corners whole = RectangleCorners(1.0f, 1.0f);
    int covers = int(screens);
    for (int i = 0; i < covers; ++i)
        DrawRectangle(api, whole);
    float rest = float(screens - covers);
    if (rest > 0)
        DrawRectangle(api, RectangleCorners(1.0f, rest));
}

// The window and context every bare frame is drawn in.
struct BareContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi api;
    bool ready = false;

    BareContext(int width, int height, std::string& error)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        // As the device's own context does: a leak check can then tell the
        // driver's memory from ours.
        if (context)
            KeepGraphicsDriverLoaded();
        std::string missing;
        if (!context) {
            error = SDL_GetError();
        } else if (!api.Load(missing)) {
            error = "the OpenGL entry point " + missing + " is missing";
        } else {
            ready = true;
            api.glViewport(0, 0, width, height);
            api.glClearColor(0.0f, 0.2f, 0.4f, 1.0f);
        }
    }
    ~BareContext()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    BareContext(const BareContext&) = delete;
    BareContext& operator=(const BareContext&) = delete;

    // Presents the frame drawn and waits until the driver has drawn it: the
    // frame is shown then, not when it was asked for. False with the reason
    // when the driver refused any step since the last check.
    bool Present(std::string& error)
    {
        SDL_GL_SwapWindow(window);
        api.glFinish();
        if (api.glGetError() == GL_NO_ERROR)
            return true;
        error = "the driver refused a step of the bare window's frame";
        return false;
    }
};

} // namespace

bool PresentOneBareFrame(int width, int height, std::size_t pictureBytes, std::string& error)
{
    BareContext bare(width, height, error);
    if (!bare.ready)
        return false;
    bare.api.glClear(GL_COLOR_BUFFER_BIT);
    std::vector<GLuint> textures;
    if (pictureBytes > 0) {
        textures = DrawPictures(bare.api, width, height, pictureBytes, error);
        if (textures.empty())
            return false;
    }
    bool shown = bare.Present(error);
    if (!textures.empty())
        bare.api.glDeleteTextures(GLsizei(textures.size()), textures.data());
    return shown;
}

bool FillBareFrames(int width, int height, double screens, int frames, double& processorMsPerFrame, std::string& error)
{
    processorMsPerFrame = 0;
    BareContext bare(width, height, error);
    if (!bare.ready)
        return false;
    // Uncapped: the frames are drawn as fast as the driver draws them.
    SDL_GL_SetSwapInterval(0);
    GLuint program = UseLayerProgram(bare.api, error);
    if (!program)
        return false;
    std::vector<std::uint32_t> texels = PictureTexels(FILL_PICTURE_SIDE);
    GLuint texture = MakeTexture(bare.api, FILL_PICTURE_SIDE, FILL_PICTURE_SIDE, texels.data());
    bool drawn = true;
    std::clock_t start = 0;
    for (int frame = 0; drawn && frame < FILL_WARM_UP_FRAMES + frames; ++frame) {
        if (frame == FILL_WARM_UP_FRAMES)
            start = std::clock(); // the process's processor time, every thread's
        DrawFilledFrame(bare.api, screens);
        drawn = bare.Present(error);
    }
    if (drawn && frames > 0)
        processorMsPerFrame = MS_PER_SECOND * double(std::clock() - start) / CLOCKS_PER_SEC / frames;
    bare.api.glDeleteTextures(1, &texture);
    EndLayerProgram(bare.api, program);
    return drawn;
}

} // namespace d3d8
