#pragma once
// Shaders and programs built from GLSL text, with the driver's own words when
// it refuses one. Only the d3d8 layer includes this header.
#include "platform/d3d8/GlApi.h"

#include <string>
#include <vector>

namespace d3d8 {

// An attribute's location, bound before a program is linked.
struct AttributeLocation {
    GLuint location;
    const char* name;
};

// Compiles a shader; 0, with the driver's log in log, when it does not compile.
GLuint CompileShader(const GlApi& api, GLenum type, const std::string& source, std::string& log);

// Links the two shaders with the attributes bound, letting go of the shaders
// either way; 0, with the driver's log in log, when it does not link.
GLuint LinkProgram(const GlApi& api, GLuint vertex, GLuint fragment, const std::vector<AttributeLocation>& attributes,
                   std::string& log);

} // namespace d3d8
