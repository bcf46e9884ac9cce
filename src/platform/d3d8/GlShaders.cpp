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

// Answers a shader or program whose status came out set; otherwise its log
// in log, the object deleted, and 0. Shaders and programs are asked alike,
// each through its own entry points.
GLuint KeptIfBuilt(GLuint object, GLenum status, decltype(&::glGetShaderiv) getStatus,
                   decltype(&::glGetShaderInfoLog) getLog, decltype(&::glDeleteShader) remove, std::string& log)
{
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok)
        return object;
    char buffer[INFO_LOG_SIZE] = {};
    getLog(object, sizeof buffer - 1, nullptr, buffer);
    log = InfoLog(buffer);
    remove(object);
    return 0;
}

} // namespace

GLuint CompileShader(const GlApi& api, GLenum type, const std::string& source, std::string& log)
{
    GLuint shader = api.glCreateShader(type);
    const char* text = source.c_str();
    api.glShaderSource(shader, 1, &text, nullptr);
    api.glCompileShader(shader);
    return KeptIfBuilt(shader, GL_COMPILE_STATUS, api.glGetShaderiv, api.glGetShaderInfoLog, api.glDeleteShader, log);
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
    return KeptIfBuilt(program, GL_LINK_STATUS, api.glGetProgramiv, api.glGetProgramInfoLog, api.glDeleteProgram, log);
}

} // namespace d3d8
