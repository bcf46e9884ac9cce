// The fragment programs: one compiled for each combination of the states it depends on.
#include "platform/d3d8/DeviceCore.h"

#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/GlShaders.h"

#include "platform/win32/process/PlatformLog.h"

#include <string>

namespace d3d8 {

namespace {

// A program key packs every state the fragment shader is built from, so that
// each combination is compiled once. A field is a shift and the mask of its width.
struct KeyField {
    // Reading and writing both go through the same KeyField, so a field's place is stated once and
    // Packed and Field cannot disagree about it.
    int shift;
    std::uint32_t mask;
};

// Texture operations and compare functions fit in four bits, stage arguments
// (without their modifier flags) in three; a switch takes one.
constexpr std::uint32_t OPERATION_MASK = 0xFu;
constexpr std::uint32_t ARGUMENT_MASK = 0x7u;
constexpr std::uint32_t SWITCH_MASK = 0x1u;

// The fields lie end to end and must not overlap: each shift is the previous shift plus the
// previous width, and the last field ends at bit 25. A textured draw with the default stage
// states, no fog and no alpha test packs 1 + (4 << 1) + (2 << 5) + (1 << 8) + (2 << 11) + (2 <<
// 15) + (1 << 18) = 332105.
constexpr KeyField KEY_TEXTURE{0, SWITCH_MASK};
constexpr KeyField KEY_COLOR_OP{1, OPERATION_MASK};
constexpr KeyField KEY_COLOR_ARG1{5, ARGUMENT_MASK};
constexpr KeyField KEY_COLOR_ARG2{8, ARGUMENT_MASK};
constexpr KeyField KEY_ALPHA_OP{11, OPERATION_MASK};
constexpr KeyField KEY_ALPHA_ARG1{15, ARGUMENT_MASK};
constexpr KeyField KEY_ALPHA_ARG2{18, ARGUMENT_MASK};
constexpr KeyField KEY_FOG{21, SWITCH_MASK};
constexpr KeyField KEY_ALPHA_FUNC{22, OPERATION_MASK};

std::uint32_t Field(std::uint32_t key, KeyField field) { return (key >> field.shift) & field.mask; }
// The value is masked before it is shifted, so bits above a field's width are dropped instead of
// spilling into the next field. D3DTA_TEXTURE (2) in KEY_COLOR_ARG1 becomes 64, and Field turns
// that back into 2.
std::uint32_t Packed(DWORD value, KeyField field) { return (value & field.mask) << field.shift; }

// One vertex shader serves every key. Depth goes from 0..w to -w..w through 2z - w. Clip planes
// are tested against a_position as it arrives, before u_viewProj, so planes and positions must
// share that space.
const char* DEVICE_SHADERS_VERTEX_SHADER = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform mat4 u_viewProj;
uniform vec2 u_pixel;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    vec4 c = u_viewProj * a_position;
    // Direct3D puts pixel centres on integer coordinates, OpenGL half a pixel
    // further on; the back buffer is kept top row first; depth runs 0..1.
    gl_Position = vec4(c.x + c.w * u_pixel.x, -c.y + c.w * u_pixel.y, 2.0 * c.z - c.w, c.w);
    gl_ClipVertex = a_position;
    v_color = a_color;
    v_uv = a_uv;
}
)";

// D3DTA_DIFFUSE and D3DTA_CURRENT both end in the default, because in the first stage the current
// colour is still the vertex colour. The name tex is declared only in the textured branch of
// FragmentShader, so the result may be used only there.
std::string Argument(std::uint32_t arg)
{
    switch (arg) {
    case D3DTA_TEXTURE: return "tex";
    case D3DTA_TFACTOR: return "u_textureFactor";
    default: return "v_color";
    }
}

// The suffix in part picks the type of the whole expression: ".rgb" gives a vec3 and ".a" a float,
// which must match the variable FragmentShader assigns it to.
std::string Operation(std::uint32_t op, const std::string& a1, const std::string& a2, const std::string& part)
{
    std::string x = "(" + a1 + ")" + part, y = "(" + a2 + ")" + part;
    switch (op) {
    case D3DTOP_SELECTARG1: return x;
    case D3DTOP_SELECTARG2: return y;
    case D3DTOP_ADD: return "min(" + x + " + " + y + ", 1.0)";
    // This matters for alpha: ProgramKey leaves texturing out when the colour operation is
    // D3DTOP_DISABLE, but a disabled alpha operation still arrives here and keeps the vertex
    // alpha.
    case D3DTOP_DISABLE: return "v_color" + part;
    default: return x + " * " + y;
    }
}

// The text depends on the key alone. A value that changes without changing the key has to be a
// uniform, or a program already stored for that key would go on using the old one.
std::string FragmentShader(std::uint32_t key)
{
    std::string s = "#version 120\n"
                    "uniform sampler2D u_texture;\n"
                    "uniform vec4 u_fogColor;\n"
                    "uniform vec2 u_fogRange;\n"
                    "uniform float u_alphaRef;\n"
                    "uniform vec4 u_textureFactor;\n"
                    "varying vec4 v_color;\n"
                    "varying vec2 v_uv;\n"
                    "void main()\n{\n";
    if (Field(key, KEY_TEXTURE)) {
        s += "    vec4 tex = texture2D(u_texture, v_uv);\n";
        s += "    vec3 rgb = " +
             Operation(Field(key, KEY_COLOR_OP), Argument(Field(key, KEY_COLOR_ARG1)),
                       Argument(Field(key, KEY_COLOR_ARG2)), ".rgb") +
             ";\n";
        s += "    float a = " +
             Operation(Field(key, KEY_ALPHA_OP), Argument(Field(key, KEY_ALPHA_ARG1)),
                       Argument(Field(key, KEY_ALPHA_ARG2)), ".a") +
             ";\n";
    } else {
        s += "    vec3 rgb = v_color.rgb;\n    float a = v_color.a;\n";
    }
    // Zero is free to mean that there is no alpha test, since D3DCMP_NEVER is 1.
    std::uint32_t func = Field(key, KEY_ALPHA_FUNC);
    if (func != 0) {
        // Indexed by the compare function, D3DCMP_NEVER (1) to D3DCMP_ALWAYS.
        static const char* const compare[] = {"", "false", "<", "==", "<=", ">", "!=", ">=", "true"};
        // The field can hold up to 15 but the table ends at index 8, so the bound is checked
        // before indexing.
        std::string op = func <= D3DCMP_ALWAYS ? compare[func] : "true";
        // Alpha is rounded to a whole step of 0..255 before it is compared, so that equality tests
        // work: 0.5 becomes floor(128.0) = 128. The reference must therefore be given on the
        // 0..255 scale too.
        if (op == "false")
            s += "    discard;\n";
        else if (op != "true")
            s += "    if (!(floor(a * 255.0 + 0.5) " + op + " u_alphaRef)) discard;\n";
    }
    // A factor of 1 keeps the colour and 0 gives pure fog: with u_fogRange (1.0, 2.0), a depth of
    // 0.75 gives (1.0 - 0.75) * 2.0 = 0.5, an even mix. Alpha is left as it was.
    if (Field(key, KEY_FOG))
        s += "    float f = clamp((u_fogRange.x - gl_FragCoord.z) * u_fogRange.y, 0.0, 1.0);\n"
             "    rgb = mix(u_fogColor.rgb, rgb, f);\n";
    s += "    gl_FragColor = vec4(rgb, a);\n}\n";
    return s;
}

} // namespace

// States that lead to the same shader are folded into the same key, which keeps the number of
// compiled programs down. A new state that alters the shader text needs a field here as well as a
// branch in FragmentShader.
std::uint32_t DeviceCore::ProgramKey() const
{
    const DWORD* s = _stageStates[0];
    std::uint32_t key = 0;
    // Without a texture the operation and argument fields stay 0, so changes to those stage states
    // do not ask for another program.
    bool textured = _textures[0] != nullptr && s[D3DTSS_COLOROP] != D3DTOP_DISABLE;
    if (textured) {
        key |= Packed(TRUE, KEY_TEXTURE);
        key |= Packed(s[D3DTSS_COLOROP], KEY_COLOR_OP);
        key |= Packed(s[D3DTSS_COLORARG1], KEY_COLOR_ARG1);
        key |= Packed(s[D3DTSS_COLORARG2], KEY_COLOR_ARG2);
        key |= Packed(s[D3DTSS_ALPHAOP], KEY_ALPHA_OP);
        key |= Packed(s[D3DTSS_ALPHAARG1], KEY_ALPHA_ARG1);
        key |= Packed(s[D3DTSS_ALPHAARG2], KEY_ALPHA_ARG2);
    }
    if (_renderStates[D3DRS_FOGENABLE] && _renderStates[D3DRS_FOGTABLEMODE] == D3DFOG_LINEAR)
        key |= Packed(TRUE, KEY_FOG);
    // D3DCMP_ALWAYS rejects nothing, so it shares the key of a disabled test.
    DWORD func = _renderStates[D3DRS_ALPHAFUNC];
    if (_renderStates[D3DRS_ALPHATESTENABLE] && func != D3DCMP_ALWAYS && func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS)
        key |= Packed(func, KEY_ALPHA_FUNC);
    return key;
}

// The program is filled in only on success; on failure the reason is logged and the caller's
// object stays untouched.
bool DeviceCore::CompileProgram(std::uint32_t key, Program& program, bool broken)
{
    std::string log;
    GLuint vs = CompileShader(gl, GL_VERTEX_SHADER, DEVICE_SHADERS_VERTEX_SHADER, log);
    if (!vs) {
        win32::WritePlatformLog("Direct3D device: the vertex shader does not compile: " + log);
        return false;
    }
    std::string fragmentSource = FragmentShader(key);
    // An #error directive makes the real compiler refuse the source, so the ordinary failure path
    // below is the one taken.
    if (broken)
        fragmentSource += "#error broken on purpose\n";
    GLuint fs = CompileShader(gl, GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        // The vertex shader has not been handed to LinkProgram yet, so it has to be deleted here.
        gl.glDeleteShader(vs);
        win32::WritePlatformLog("Direct3D device: the fragment shader for key " + std::to_string(key) +
                                " does not compile: " + log);
        return false;
    }
    // The attribute indices are the same for every program, and they take effect only if bound
    // before linking.
    GLuint name = LinkProgram(
        gl, vs, fs, {{ATTRIBUTE_POSITION, "a_position"}, {ATTRIBUTE_COLOR, "a_color"}, {ATTRIBUTE_UV, "a_uv"}}, log);
    if (!name) {
        win32::WritePlatformLog("Direct3D device: the program for key " + std::to_string(key) +
                                " does not link: " + log);
        return false;
    }
    program.name = name;
    // A uniform that this key's shader does not use may get location -1, which OpenGL ignores when
    // a value is set.
    program.viewProj = gl.glGetUniformLocation(name, "u_viewProj");
    program.pixel = gl.glGetUniformLocation(name, "u_pixel");
    program.fogColor = gl.glGetUniformLocation(name, "u_fogColor");
    program.fogRange = gl.glGetUniformLocation(name, "u_fogRange");
    program.alphaRef = gl.glGetUniformLocation(name, "u_alphaRef");
    program.textureFactor = gl.glGetUniformLocation(name, "u_textureFactor");
    program.sampler = gl.glGetUniformLocation(name, "u_texture");
    return true;
}

// Programs are compiled at the first request for their key and found in _programs afterwards. If
// compiling fails, the entry for key 0 is returned, the key of plain vertex colour; nothing is
// stored under the failed key, so the next request tries again.
DeviceCore::Program& DeviceCore::ProgramFor(std::uint32_t key)
{
    auto found = _programs.find(key);
    if (found != _programs.end())
        return found->second;
    Program program;
    if (!CompileProgram(key, program))
        return _programs[0];
    return _programs[key] = program;
}

} // namespace d3d8
