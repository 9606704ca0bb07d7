/*
 * Compiles and links a shader pair and records where its uniforms live. Build puts the dialect
 * line and the caller's defines before both sources, so one source can yield several variants. A
 * failure at any stage returns false with GL's log in the error string. Later lookups go through
 * the recorded table and don't ask the driver.
 */
#include <string>

#include "engine/render/GlBackend.h"
#include "engine/render/GlShaders.h"

namespace tuko::engine::gl {
namespace {

// Returns 0 on failure, with the log in error and the shader object already deleted.
GLuint Compile(GLenum type, const std::string& source, std::string& error)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool Program::Build(const char* vertex, const char* fragment, const std::string& defines, std::string& error)
{
    // The prelude comes first because GLSL wants #version before everything else, the defines
    // included.
    const std::string head = gl::ShaderPrelude + defines;
    const GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    // Skipped when the vertex shader failed, so error keeps that log.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + fragment, error) : 0;
    if (!vs || !fs) {
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Only marks them for deletion: attached shaders live on until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof(log), nullptr, log);
        error = log;
        // The id stays set, so the renderer's destructor still deletes the program.
        return false;
    }
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        // GL reports an array under the name of its first element, such as "name[0]", and that is
        // the key it gets here.
        uniforms[name] = glGetUniformLocation(id, name);
    }
    return true;
}
GLint Program::Loc(const char* name) const
{
    const auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}

}  // namespace tuko::engine::gl
