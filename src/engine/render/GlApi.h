#pragma once

// The one place that picks the GL headers: OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser. The renderer keeps to the calls both share.

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace tuko::engine::gl {

// Put before every shader: the GLSL dialect and, for ES, the precisions it leaves open.
#ifdef __EMSCRIPTEN__
inline constexpr const char* ShaderPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* ShaderPrelude = "#version 330 core\n";
#endif

// False, with the version found, when the context is older than the renderer needs.
inline bool HasRequiredVersion(std::string& found)
{
#ifdef __EMSCRIPTEN__
    (void)found;
    return true;  // the context was asked for as WebGL 2 and exists only if that worked
#else
    const int version = epoxy_gl_version();
    found = std::to_string(version / 10) + "." + std::to_string(version % 10);
    return version >= 33;
#endif
}

}  // namespace tuko::engine::gl
