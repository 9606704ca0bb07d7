/*
 * Gives access to the shader strings defined in GlShaders.cpp; they are plain source text that
 * still needs a #version line in front before compiling.
 */
#pragma once

// GLSL 3.30 core sources of the OpenGL backend.
namespace tuko::engine::glsl {

extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const UiVertex;
extern const char* const UiFragment;
extern const char* const FullscreenVertex;
extern const char* const BlurFragment;
extern const char* const CompositeFragment;

}  // namespace tuko::engine::glsl
