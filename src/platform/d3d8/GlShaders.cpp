#include "platform/d3d8/GlShaders.h"

namespace d3d8 {

namespace {

// Room for the log of a shader or program that fails.
constexpr GLsizei INFO_LOG_SIZE = 2048;

// The driver's log without the line feeds that end it.
std::string InfoLog(const char* text)
{
    std::string log = text;
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r'))
        log.pop_back();
    return log;
}

} // namespace

GLuint CompileShader(const GlApi& api, GLenum type, const std::string& source, std::string& log)
{
    GLuint shader = api.glCreateShader(type);
    const char* text = source.c_str();
    api.glShaderSource(shader, 1, &text, nullptr);
    api.glCompileShader(shader);
    GLint ok = 0;
    api.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char buffer[INFO_LOG_SIZE] = {};
    api.glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
    log = InfoLog(buffer);
    api.glDeleteShader(shader);
    return 0;
}

GLuint LinkProgram(const GlApi& api, GLuint vertex, GLuint fragment, const std::vector<AttributeLocation>& attributes,
                   std::string& log)
{
    GLuint program = api.glCreateProgram();
    api.glAttachShader(program, vertex);
    api.glAttachShader(program, fragment);
    for (const AttributeLocation& attribute : attributes)
        api.glBindAttribLocation(program, attribute.location, attribute.name);
    api.glLinkProgram(program);
    api.glDeleteShader(vertex);
    api.glDeleteShader(fragment);
    GLint ok = 0;
    api.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return program;
    char buffer[INFO_LOG_SIZE] = {};
    api.glGetProgramInfoLog(program, sizeof buffer - 1, nullptr, buffer);
    log = InfoLog(buffer);
    api.glDeleteProgram(program);
    return 0;
}

} // namespace d3d8
