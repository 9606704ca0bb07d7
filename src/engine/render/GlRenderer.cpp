/*
 * Creates the OpenGL objects, draws meshes, streamed strips and interface quads with them, and
 * deletes what has gone unused. Init must succeed, with the context current, before anything is
 * drawn. Upload and TextureFor are caches keyed by id: they refresh an entry when its version
 * differs and stamp it with the frame number, which Evict later reads. ApplyMaterial leaves its
 * program in _bound, where DrawItems and DrawStream pick it up to set the remaining uniforms.
 * Vertex data uses attributes 0 to 3 and the per-instance world matrix 4 to 7, a layout the mesh
 * shaders have to match.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlBackend.h"
#include "engine/render/GlRenderer.h"

namespace tuko::engine {
namespace gl {
namespace {

// Evict sweeps on every 60th frame, so an unused entry goes between 241 and 300 frames after its
// last use.
constexpr int kEvictAfterFrames = 240;

}  // namespace

// On failure `error` holds the reason and the object may be half built; the destructor copes with
// that, since names never generated are still 0.
bool GlRenderer::Init(std::string& error)
{
    if (std::string found; !gl::HasRequiredVersion(found)) {
        error = "OpenGL 3.3 or newer is needed (found " + found + ")";
        return false;
    }
    // The chain stops at the first program that fails, so the message is about that one. The three
    // mesh programs share their source and differ by a define.
    if (!_lit.Build(glsl::MeshVertex, glsl::MeshFragment, "", error) ||
        !_unlit.Build(glsl::MeshVertex, glsl::MeshFragment, "#define UNLIT\n", error) ||
        !_water.Build(glsl::MeshVertex, glsl::MeshFragment, "#define WATER\n", error) ||
        !_shadow.Build(glsl::ShadowVertex, glsl::ShadowFragment, "", error) ||
        !_sky.Build(glsl::SkyVertex, glsl::SkyFragment, "", error) || !_ui.Build(glsl::UiVertex, glsl::UiFragment, "", error) ||
        !_blur.Build(glsl::FullscreenVertex, glsl::BlurFragment, "", error) ||
        !_composite.Build(glsl::FullscreenVertex, glsl::CompositeFragment, "", error)) {
        error = "shader build failed: " + error;
        return false;
    }
    glGenBuffers(1, &_instanceVbo);
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glGenBuffers(1, &_uiIbo);
    // The vertex array is bound first because it records the index buffer binding and, through
    // each glVertexAttribPointer call, the vertex buffer. DrawUi can then refill both buffers
    // without describing the layout again.
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glBindVertexArray(0);

    // Stands in for a null texture in TextureFor, so a draw without one still samples plain white.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with a single level the texture would count as
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Triangles that appear clockwise on screen are front faces. Others vanish under culling
    // unless their material is double-sided.
    glFrontFace(GL_CW);
    // A multisampled window cannot be copied from.
    GLint samples = 0;
    // The query answers for the bound framebuffer, so the window has to be the one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    _copyWorld = samples == 0;
    return true;
}

// The context must still be current here. The glDelete calls ignore the name 0, so targets, copies
// and shadow objects that were never made need no check.
GlRenderer::~GlRenderer()
{
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _textures) {
        glDeleteTextures(1, &t.id);
    }
    for (const Program* p : {&_lit, &_unlit, &_water, &_shadow, &_sky, &_ui, &_blur, &_composite}) {
        if (p->id) {
            glDeleteProgram(p->id);
        }
    }
    for (RenderTarget* t : {&_scene, &_blurA, &_blurB}) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteTextures(1, &t->color);
        glDeleteRenderbuffers(1, &t->depth);
    }
    glDeleteTextures(1, &_worldCopy);
    glDeleteFramebuffers(1, &_shadowFbo);
    glDeleteTextures(1, &_shadowMap);
    glDeleteTextures(1, &_whiteTexture);
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_uiVbo);
    glDeleteBuffers(1, &_uiIbo);
    if (_streamMesh.vao) {
        glDeleteVertexArrays(1, &_streamMesh.vao);
        glDeleteBuffers(1, &_streamMesh.vbo);
        glDeleteBuffers(1, &_streamMesh.ibo);
    }
}

// A mat4 attribute takes four slots, one per column, and a divisor of 1 moves them on per instance
// instead of per vertex. Where they read from is left to BindInstances.
void GlRenderer::SetupInstanceAttributes(GLuint vao)
{
    glBindVertexArray(vao);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
}

// Changes the vertex array that is bound, so the caller binds the mesh's first, and relies on
// DrawItems having filled the buffer. For first = 3 the slice starts at byte 3 * 64 = 192, and its
// third column at 192 + 32 = 224.
void GlRenderer::BindInstances(std::size_t first)
{
    // Core 3.3 has no base instance: point the per-instance attributes at this group's slice.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const std::size_t base = first * sizeof(glm::mat4);
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4), reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    }
}

// Returns the GPU copy of a mesh, filling it when it is new or out of date. With `stream` the one
// shared _streamMesh is refilled on each call, so its contents last until the next streamed
// upload.
GpuMesh& GlRenderer::Upload(const Mesh& mesh, bool stream)
{
    GpuMesh& gpu = stream ? _streamMesh : _meshes[mesh.Id()];
    gpu.lastFrame = _frame;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        SetupInstanceAttributes(gpu.vao);
        // Version 0 marks an entry that holds nothing yet; a cached mesh is filled because its own
        // version differs from 0.
        gpu.version = 0;
    }
    // A released mesh has no arrays to read, so a changed version must not trigger an upload: that
    // would replace its sole copy with nothing.
    if (stream || (gpu.version != mesh.Version() && !mesh.IsReleased())) {
        std::vector<Vertex> vertices(mesh.positions.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Mesh::Attributes a = mesh.AttributesAt(i);
            vertices[i] = {mesh.positions[i], a.normal, a.color, a.uv};
        }
        // Index buffer binding belongs to the vertex array, so without this the index upload below
        // would go into whichever mesh was bound last.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        // Indices past the vertices would read garbage on the GPU: drop such triangles.
        std::vector<std::uint32_t> indices;
        indices.reserve(mesh.indices.size());
        // Leftover indices that form no full triangle are dropped too: 8 indices give two
        // triangles and the last two are ignored.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            if (mesh.indices[i] < vertices.size() && mesh.indices[i + 1] < vertices.size() && mesh.indices[i + 2] < vertices.size()) {
                indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        // Counts the indices kept, not those of the mesh, so that a draw never runs past the
        // buffer.
        gpu.indexCount = static_cast<GLsizei>(indices.size());
        gpu.version = mesh.Version();
        if (!stream && mesh.releaseAfterUpload) {
            // Draw lists see meshes as const; a mesh that asked for this hands its arrays over.
            const_cast<Mesh&>(mesh).ReleaseArrays();
            // Tells Evict to spare this entry, however long it goes undrawn.
            gpu.only = true;
        }
    }
    return gpu;
}

// An upload binds the texture to the active unit, so callers select the unit they mean to use
// before calling. The caller still has to bind the returned name, as a cache hit binds nothing.
GLuint GlRenderer::TextureFor(const Texture* texture)
{
    if (!texture) {
        return _whiteTexture;
    }
    GpuTexture& gpu = _textures[texture->Id()];
    gpu.lastFrame = _frame;
    if (!gpu.id) {
        glGenTextures(1, &gpu.id);
    }
    if (gpu.version != texture->Version()) {
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        // Rows are tightly packed. An R8 texture 5 pixels wide has 5-byte rows, while the default
        // alignment of 4 would step 8 bytes from row to row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool r8 = texture->Format() == TextureFormat::R8;
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        // Filter and wrap are applied along with the pixels, so changing them on a texture takes
        // effect once its version changes.
        const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.version = texture->Version();
    }
    return gpu.id;
}

// Makes the target, or resizes it under the same names. The depth buffer is generated on the first
// call alone, so a given target must be asked for with the same withDepth each time. Building
// leaves the target bound, so callers bind the framebuffer they want afterwards.
void GlRenderer::EnsureTarget(RenderTarget& target, glm::ivec2 size, bool withDepth)
{
    if (target.fbo && target.size == size) {
        return;
    }
    if (!target.fbo) {
        glGenFramebuffers(1, &target.fbo);
        glGenTextures(1, &target.color);
        if (withDepth) {
            glGenRenderbuffers(1, &target.depth);
        }
    }
    target.size = size;
    glBindTexture(GL_TEXTURE_2D, target.color);
    // Allocates without contents: the pixels are undefined until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the blur's samples past the border from wrapping to the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (withDepth) {
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
}

// Call it once the last world camera is done and before anything else reaches the window: in copy
// mode the picture is whatever the window holds at that moment.
GLuint GlRenderer::WorldPicture()
{
    if (!_copyWorld) {
        return _scene.color;
    }
    if (!_worldCopy || _worldCopySize != _screen) {
        if (!_worldCopy) {
            glGenTextures(1, &_worldCopy);
        }
        _worldCopySize = _screen;
        glBindTexture(GL_TEXTURE_2D, _worldCopy);
        // RGB: a copy may drop the window's alpha but not add one it lacks (ES).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, _screen.x, _screen.y, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // The copy reads from the bound framebuffer, which has to be the window here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, _worldCopy);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, _screen.x, _screen.y);
    return _worldCopy;
}

// Selects the program and sets the uniforms and fixed state that depend on the material. Inputs
// shared by the whole frame are left to the caller, which reads the chosen program from _bound.
void GlRenderer::ApplyMaterial(const Material& material, const PropertySet* block)
{
    const Program* program = material.shader == ShaderKind::Unlit ? &_unlit : material.shader == ShaderKind::Water ? &_water : &_lit;
    // The block wins over the material, and the fallback comes last: an opacity of 0.5 in the
    // block beats 0.8 in the material, and with neither it is 1.
    auto value = [&](int id, float fallback) { return block && block->Has(id) ? block->GetFloat(id) : material.GetFloat(id, fallback); };
    auto vec = [&](int id, glm::vec4 fallback) { return block && block->Has(id) ? block->GetVector(id) : material.GetVector(id, fallback); };
    // Uniform calls write to the program in use, so this has to come before the first Set.
    if (program != _bound) {
        _bound = program;
        glUseProgram(program->id);
    }
    program->Set("uColor", material.color);
    program->Set("uOpacity", value(ShaderIds::Opacity, 1.0f));
    program->Set("uEmission", glm::vec3(vec(ShaderIds::Emission, glm::vec4(0.0f))));
    // Needs both a map drawn this frame and a material that wants shadows.
    program->Set("uShadowOn", _shadowReady && material.receiveShadows ? 1 : 0);
    if (material.shader == ShaderKind::Water) {
        program->Set("uOffset", value(ShaderIds::Offset, 0.0f));
        program->Set("uWaveDir", vec(ShaderIds::DirectionVector, glm::vec4(1, 0, 0, 0)));
        program->Set("uWave", glm::vec3(value(ShaderIds::Steepness, 0.0f), value(ShaderIds::Length, 1.0f), value(ShaderIds::Scale, 0.0f)));
        program->Set("uFoam", vec(ShaderIds::FoamColor, glm::vec4(1.0f)));
    }
    // The result may be null or point to an empty shared_ptr, and both count as no texture below.
    // An entry in the block replaces the material's even when it is empty.
    const std::shared_ptr<Texture>* main = block && block->GetTexture(ShaderIds::MainTex) ? block->GetTexture(ShaderIds::MainTex)
                                                                                          : material.properties.GetTexture(ShaderIds::MainTex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureFor(main ? main->get() : nullptr));
    program->Set("uHasMainTex", main && *main ? 1 : 0);
    // DrawUi and Composite read through unit 0, so it is made active again.
    glActiveTexture(GL_TEXTURE0);

    if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    if (material.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        // Blended surfaces are tested against the depth buffer but do not write to it, so they do
        // not hide one another. At alpha 0.5, additive gives half the source plus all of the
        // background, while normal blending gives half of each.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, material.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
}

// Uploads all world matrices in one go, then draws run by run, so the place of an item in the list
// is also its place in the instance buffer. With `merge`, neighbours that share a material and
// mesh become one instanced draw; the list must be sorted for that to pay off.
void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const Camera& camera, bool merge)
{
    if (items.empty()) {
        return;
    }
    _instances.clear();
    for (const DrawItem& item : items) {
        _instances.push_back(item.world);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(glm::mat4)), _instances.data(), GL_STREAM_DRAW);

    const glm::mat4 viewProj = camera.ViewProjection();
    // Starting from null makes the first item set all shared uniforms, which may still hold
    // another camera's values from an earlier call.
    const Program* lastProgram = nullptr;
    const Material* lastMaterial = nullptr;
    const PropertySet* lastBlock = nullptr;
    std::size_t i = 0;
    while (i < items.size()) {
        std::size_t end = i + 1;
        if (merge) {
            // An item with a block stays alone, because its overrides are uniforms and would apply
            // to the whole draw. Items with materials A, A, B, one mesh and no blocks give two
            // draws, of 2 and 1 instances.
            while (end < items.size() && items[end].material == items[i].material && items[end].mesh == items[i].mesh &&
                   items[end].block == nullptr && items[i].block == nullptr) {
                ++end;
            }
        }
        const DrawItem& item = items[i];
        if (item.material != lastMaterial || item.block != lastBlock) {
            ApplyMaterial(*item.material, item.block);
            lastMaterial = item.material;
            lastBlock = item.block;
            // ApplyMaterial has just updated _bound. Two materials on the same program share these
            // inputs, so they are not sent again between them.
            if (_bound != lastProgram) {
                lastProgram = _bound;
                // Frame-wide inputs, once per program switch.
                const Program& p = *_bound;
                p.Set("uViewProj", viewProj);
                p.Set("uShadowMatrix", _shadowMatrix);
                p.Set("uTime", _time);
                p.Set("uCameraPos", camera.GetNode().Position());
                // Without a light the colour is zero, but the direction is still a unit vector, so
                // shaders never receive one of length zero.
                p.Set("uLightDir", _light ? _light->Direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f)));
                p.Set("uLightColor", _light ? _light->color * _light->intensity : glm::vec3(0.0f));
                p.Set("uShadowStrength", _light ? _light->shadowStrength : 0.0f);
                p.Set("uAmbientSky", _settings->ambientSky);
                p.Set("uAmbientGround", _settings->ambientGround);
                p.Set("uFogColor", _settings->fogColor);
                p.Set("uFogDensity", _settings->fogDensity);
                p.Set("uSkyTop", _settings->skyTop);
                p.Set("uSkyHorizon", _settings->skyHorizon);
                // The lower bound avoids dividing by zero before any shadow map exists; a map 1024
                // wide gives 1/1024.
                p.Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(std::max(_shadowSize, 1))));
                // Sampler uniforms take texture unit numbers, not texture names. Unit 1 is the one
                // ApplyMaterial binds.
                p.Set("uShadowMap", 3);
                p.Set("uRamp", 2);
                p.Set("uMainTex", 1);
                const auto* ramp = _settings->globals.GetTexture(ShaderIds::Ramp);
                p.Set("uHasRamp", ramp && *ramp ? 1 : 0);
                p.Set("uShore", _settings->globals.GetVector(ShaderIds::Shore, glm::vec4(0.0f)));
                p.Set("uShoreColor", glm::vec3(_settings->globals.GetVector(ShaderIds::ShoreColor, glm::vec4(1.0f))));
            }
        }
        GpuMesh& gpu = Upload(*item.mesh, false);
        // Has to precede BindInstances, which writes its pointers into the bound vertex array.
        glBindVertexArray(gpu.vao);
        BindInstances(i);
        const auto count = static_cast<GLsizei>(end - i);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++_stats.drawCalls;
        _stats.meshesDrawn += count;
        // A mesh of 36 indices drawn 10 times counts as 120 triangles.
        _stats.triangles += static_cast<std::int64_t>(gpu.indexCount / 3) * count;
        i = end;
    }
}

// Draws a mesh rebuilt on the CPU, whose positions are already in world space, as a single
// instance. It sets fewer uniforms than DrawItems does: time, fog and ramp inputs are not among
// them.
void GlRenderer::DrawStream(const Mesh& mesh, const Material* material, const Camera& camera)
{
    if (mesh.indices.empty()) {
        return;
    }
    static const Material fallback("Line", ShaderKind::Unlit);
    const Material& m = material ? *material : fallback;
    // Forces a glUseProgram in ApplyMaterial and leaves _bound non-null for the lines that follow.
    _bound = nullptr;
    ApplyMaterial(m, nullptr);
    // Must come after ApplyMaterial, which turns culling on for materials that are not
    // double-sided.
    glDisable(GL_CULL_FACE);  // strips are seen from either side
    const Program& p = *_bound;
    p.Set("uViewProj", camera.ViewProjection());
    p.Set("uShadowMatrix", _shadowMatrix);
    p.Set("uCameraPos", camera.GetNode().Position());
    p.Set("uLightDir", _light ? _light->Direction() : glm::vec3(0, -1, 0));
    p.Set("uLightColor", _light ? _light->color * _light->intensity : glm::vec3(0.0f));
    p.Set("uAmbientSky", _settings->ambientSky);
    p.Set("uAmbientGround", _settings->ambientGround);
    p.Set("uShadowMap", 3);
    p.Set("uMainTex", 1);
    GpuMesh& gpu = Upload(mesh, true);
    glBindVertexArray(gpu.vao);
    // A disabled attribute takes a constant value instead of reading a buffer. The four constants
    // are the columns of the identity matrix, so the shader's world transform leaves the positions
    // as they are.
    for (GLuint i = 0; i < 4; ++i) {
        glDisableVertexAttribArray(4 + i);
        glm::vec4 column(0.0f);
        column[static_cast<int>(i)] = 1.0f;
        glVertexAttrib4fv(4 + i, glm::value_ptr(column));
    }
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    // Puts the stream vertex array back the way SetupInstanceAttributes left it.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
    }
    ++_stats.drawCalls;
}

// Draws a quad list with one call per batch, for screen canvases, world canvases and particles
// alike; the matrix decides which space the vertices are in. It leaves blending on and depth
// writes and culling off, so later passes set those states for themselves.
void GlRenderer::DrawUi(const UiDrawList& list, const glm::mat4& matrix, bool depthTest, bool additive)
{
    if (list.indices.empty()) {
        return;
    }
    glUseProgram(_ui.id);
    _bound = &_ui;
    _ui.Set("uMatrix", matrix);
    _ui.Set("uTex", 0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Alpha has its own factors, so the target gathers coverage in both modes: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    for (const auto& batch : list.batches) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture.get()));
        // The offset is in bytes: a batch starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++_stats.drawCalls;
    }
    glEnable(GL_DEPTH_TEST);
}

// The held count is refreshed each frame, before anything is dropped; the sweep itself runs on
// every 60th.
void GlRenderer::Evict()
{
    _stats.meshesHeld = static_cast<int>(_meshes.size());
    if (_frame % 60 != 0) {
        return;
    }
    const auto drop = [](const GpuMesh& gpu) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    };
    // A released mesh has no CPU copy to come back to, so its GPU copy stays until it is gone.
    for (const std::uint64_t id : Mesh::TakeReleasedAndGone()) {
        // The lookup can miss, for instance when a mesh is not in this renderer's cache.
        if (const auto it = _meshes.find(id); it != _meshes.end()) {
            drop(it->second);
            _meshes.erase(it);
        }
    }
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // Stamps are copies of _frame, so the unsigned difference cannot wrap. A mesh dropped here
        // is uploaded again from its arrays when it is next drawn.
        if (!it->second.only && _frame - it->second.lastFrame > kEvictAfterFrames) {
            drop(it->second);
            // erase returns the next entry, which is why the loop header does not advance the
            // iterator.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_frame - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads the window's back buffer, whose contents are undefined after a swap, so call it between
// Render and the swap. On failure `rgba` is untouched, though `size` has already been set.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size)
{
    size = _screen;
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    rgba.resize(flipped.size());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // OpenGL returns the bottom row first and the caller gets the top row first: at a height
        // of 720, output row 0 comes from row 719.
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row, flipped.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
    }
    return true;
}

}  // namespace gl

// Needs a current context. When Init fails the result is null, `error` says why, and the
// half-built renderer is destroyed on the way out.
std::unique_ptr<IRenderer> CreateGlRenderer(std::string& error)
{
    auto renderer = std::make_unique<gl::GlRenderer>();
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

}  // namespace tuko::engine
