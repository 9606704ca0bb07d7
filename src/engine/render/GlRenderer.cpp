#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlShaders.h"
#include "engine/render/IOverlay.h"
#include "engine/render/IRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

namespace {

constexpr int kEvictAfterFrames = 240;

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

// A linked program with its uniforms looked up once.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    bool Build(const char* vertex, const char* fragment, const std::string& defines, std::string& error)
    {
        const std::string head = gl::ShaderPrelude + defines;
        const GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
        const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + fragment, error) : 0;
        if (!vs || !fs) {
            return false;
        }
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof(log), nullptr, log);
            error = log;
            return false;
        }
        GLint count = 0;
        glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[128] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
            uniforms[name] = glGetUniformLocation(id, name);
        }
        return true;
    }
    GLint Loc(const char* name) const
    {
        const auto it = uniforms.find(name);
        return it == uniforms.end() ? -1 : it->second;
    }
    void Set(const char* name, float v) const { glUniform1f(Loc(name), v); }
    void Set(const char* name, int v) const { glUniform1i(Loc(name), v); }
    void Set(const char* name, const glm::vec2& v) const { glUniform2fv(Loc(name), 1, glm::value_ptr(v)); }
    void Set(const char* name, const glm::vec3& v) const { glUniform3fv(Loc(name), 1, glm::value_ptr(v)); }
    void Set(const char* name, const glm::vec4& v) const { glUniform4fv(Loc(name), 1, glm::value_ptr(v)); }
    void Set(const char* name, const glm::mat4& v) const { glUniformMatrix4fv(Loc(name), 1, GL_FALSE, glm::value_ptr(v)); }
};

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::uint64_t lastFrame = 0;
    // The mesh gave its arrays back: this is its only copy, never evicted.
    bool only = false;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastFrame = 0;
};

struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
};

class GlRenderer final : public IRenderer {
public:
    bool Init(std::string& error);
    ~GlRenderer() override;
    void Render(Scene& scene) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
    bool IsNull() const override { return false; }

private:
    struct Pass {
        Camera* camera = nullptr;
        IOverlay* overlay = nullptr;
        float depth = 0.0f;
    };

    GpuMesh& Upload(const Mesh& mesh, bool stream);
    GLuint TextureFor(const Texture* texture);
    void EnsureTarget(RenderTarget& target, glm::ivec2 size, bool withDepth);
    void SetupInstanceAttributes(GLuint vao);
    void BindInstances(std::size_t first);
    void DrawShadows(const RenderRegistry& registry, const Camera& camera, const DirectionalLight& light);
    void DrawCamera(Scene& scene, const Camera& camera, const DirectionalLight* light);
    void DrawItems(const std::vector<DrawItem>& items, const Camera& camera, bool merge);
    void ApplyMaterial(const Material& material, const PropertySet* block);
    void DrawStream(const Mesh& mesh, const Material* material, const Camera& camera);
    void DrawUi(const UiDrawList& list, const glm::mat4& matrix, bool depthTest, bool additive = false);
    void Composite(const PostProcessProfile& profile, bool blur, float blurRadius);
    void Evict();

    Program _lit, _unlit, _water, _shadow, _sky, _ui, _blur, _composite;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    GpuMesh _streamMesh;
    GLuint _instanceVbo = 0;
    std::vector<glm::mat4> _instances;
    GLuint _uiVao = 0, _uiVbo = 0, _uiIbo = 0;
    GLuint _emptyVao = 0;
    GLuint _whiteTexture = 0;
    GLuint _shadowFbo = 0, _shadowMap = 0;
    int _shadowSize = 0;
    std::uint64_t _shadowKey = 0;
    RenderTarget _scene, _blurA, _blurB;
    glm::ivec2 _screen{1};
    std::uint64_t _frame = 0;
    float _time = 0.0f;

    // Per-frame state the mesh shaders read.
    const RenderSettings* _settings = nullptr;
    const DirectionalLight* _light = nullptr;
    bool _shadowReady = false;
    glm::mat4 _shadowMatrix{1.0f};
    const Program* _bound = nullptr;
    CameraDrawList _drawList;
    std::vector<DrawItem> _casters;
    UiDrawList _uiList;
};

bool GlRenderer::Init(std::string& error)
{
    if (std::string found; !gl::HasRequiredVersion(found)) {
        error = "OpenGL 3.3 or newer is needed (found " + found + ")";
        return false;
    }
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

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFrontFace(GL_CW);
    return true;
}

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

void GlRenderer::SetupInstanceAttributes(GLuint vao)
{
    glBindVertexArray(vao);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
}

void GlRenderer::BindInstances(std::size_t first)
{
    // Core 3.3 has no base instance: point the per-instance attributes at this group's slice.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const std::size_t base = first * sizeof(glm::mat4);
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4), reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    }
}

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
        gpu.version = 0;
    }
    if (stream || (gpu.version != mesh.Version() && !mesh.IsReleased())) {
        std::vector<Vertex> vertices(mesh.positions.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].position = mesh.positions[i];
            vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
            vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
            vertices[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        // Indices past the vertices would read garbage on the GPU: drop such triangles.
        std::vector<std::uint32_t> indices;
        indices.reserve(mesh.indices.size());
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            if (mesh.indices[i] < vertices.size() && mesh.indices[i + 1] < vertices.size() && mesh.indices[i + 2] < vertices.size()) {
                indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(indices.size());
        gpu.version = mesh.Version();
        if (!stream && mesh.releaseAfterUpload) {
            // Draw lists see meshes as const; a mesh that asked for this hands its arrays over.
            const_cast<Mesh&>(mesh).ReleaseArrays();
            gpu.only = true;
        }
    }
    return gpu;
}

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
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool r8 = texture->Format() == TextureFormat::R8;
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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

void GlRenderer::ApplyMaterial(const Material& material, const PropertySet* block)
{
    const Program* program = material.shader == ShaderKind::Unlit ? &_unlit : material.shader == ShaderKind::Water ? &_water : &_lit;
    auto value = [&](int id, float fallback) { return block && block->Has(id) ? block->GetFloat(id) : material.GetFloat(id, fallback); };
    auto vec = [&](int id, glm::vec4 fallback) { return block && block->Has(id) ? block->GetVector(id) : material.GetVector(id, fallback); };
    if (program != _bound) {
        _bound = program;
        glUseProgram(program->id);
    }
    program->Set("uColor", material.color);
    program->Set("uOpacity", value(ShaderIds::Opacity, 1.0f));
    program->Set("uEmission", glm::vec3(vec(ShaderIds::Emission, glm::vec4(0.0f))));
    program->Set("uShadowOn", _shadowReady && material.receiveShadows ? 1 : 0);
    if (material.shader == ShaderKind::Water) {
        program->Set("uOffset", value(ShaderIds::Offset, 0.0f));
        program->Set("uWaveDir", vec(ShaderIds::DirectionVector, glm::vec4(1, 0, 0, 0)));
        program->Set("uWave", glm::vec3(value(ShaderIds::Steepness, 0.0f), value(ShaderIds::Length, 1.0f), value(ShaderIds::Scale, 0.0f)));
        program->Set("uFoam", vec(ShaderIds::FoamColor, glm::vec4(1.0f)));
    }
    const std::shared_ptr<Texture>* main = block && block->GetTexture(ShaderIds::MainTex) ? block->GetTexture(ShaderIds::MainTex)
                                                                                          : material.properties.GetTexture(ShaderIds::MainTex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureFor(main ? main->get() : nullptr));
    program->Set("uHasMainTex", main && *main ? 1 : 0);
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
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, material.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
}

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
    const Program* lastProgram = nullptr;
    const Material* lastMaterial = nullptr;
    const PropertySet* lastBlock = nullptr;
    std::size_t i = 0;
    while (i < items.size()) {
        std::size_t end = i + 1;
        if (merge) {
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
            if (_bound != lastProgram) {
                lastProgram = _bound;
                // Frame-wide inputs, once per program switch.
                const Program& p = *_bound;
                p.Set("uViewProj", viewProj);
                p.Set("uShadowMatrix", _shadowMatrix);
                p.Set("uTime", _time);
                p.Set("uCameraPos", camera.GetNode().Position());
                p.Set("uLightDir", _light ? _light->Direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f)));
                p.Set("uLightColor", _light ? _light->color * _light->intensity : glm::vec3(0.0f));
                p.Set("uShadowStrength", _light ? _light->shadowStrength : 0.0f);
                p.Set("uAmbientSky", _settings->ambientSky);
                p.Set("uAmbientGround", _settings->ambientGround);
                p.Set("uFogColor", _settings->fogColor);
                p.Set("uFogDensity", _settings->fogDensity);
                p.Set("uSkyTop", _settings->skyTop);
                p.Set("uSkyHorizon", _settings->skyHorizon);
                p.Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(std::max(_shadowSize, 1))));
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
        glBindVertexArray(gpu.vao);
        BindInstances(i);
        const auto count = static_cast<GLsizei>(end - i);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++_stats.drawCalls;
        _stats.meshesDrawn += count;
        _stats.triangles += static_cast<std::int64_t>(gpu.indexCount / 3) * count;
        i = end;
    }
}

void GlRenderer::DrawStream(const Mesh& mesh, const Material* material, const Camera& camera)
{
    if (mesh.indices.empty()) {
        return;
    }
    static const Material fallback("Line", ShaderKind::Unlit);
    const Material& m = material ? *material : fallback;
    _bound = nullptr;
    ApplyMaterial(m, nullptr);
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
    for (GLuint i = 0; i < 4; ++i) {
        glDisableVertexAttribArray(4 + i);
        glm::vec4 column(0.0f);
        column[static_cast<int>(i)] = 1.0f;
        glVertexAttrib4fv(4 + i, glm::value_ptr(column));
    }
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
    }
    ++_stats.drawCalls;
}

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
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++_stats.drawCalls;
    }
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawShadows(const RenderRegistry& registry, const Camera& camera, const DirectionalLight& light)
{
    const int size = std::clamp(_settings->shadowMapSize, 256, 8192);
    if (_shadowSize != size) {
        if (!_shadowFbo) {
            glGenFramebuffers(1, &_shadowFbo);
            glGenTextures(1, &_shadowMap);
        }
        _shadowSize = size;
        _shadowKey = 0;
        glBindTexture(GL_TEXTURE_2D, _shadowMap);
        // ES wants a 24-bit depth texture given as unsigned ints; the desktop takes that too.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
        const GLenum none = GL_NONE;  // glDrawBuffers: ES has no glDrawBuffer
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    // The shadowed region: the casters' bounds when they fit in less room than the view's
    // sphere (an island is small), else the sphere round the shadowed part of the view. The
    // casters also make up the key of the cached map: unchanged, nothing is drawn again.
    std::uint64_t key = 1469598103934665603ull;
    auto mix = [&key](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            key = (key ^ bytes[i]) * 1099511628211ull;
        }
    };
    Bounds casterBounds;
    for (const MeshRenderer* r : registry.renderers.items) {
        const Material* material = r->ActiveMaterial();
        const Mesh* caster = r->ShadowCaster();
        if (!r->castShadows || !caster || !material || material->IsTransparent() || !Layers::Contains(camera.cullingMask, r->GetNode().Layer())) {
            continue;
        }
        const glm::mat4& world = r->GetNode().WorldMatrix();
        casterBounds.Encapsulate(caster->GetBounds().Transformed(world));
        const std::uint64_t ids[2] = {caster->Id(), caster->Version()};
        mix(ids, sizeof(ids));
        mix(&world, sizeof(world));
    }
    const float farDistance = std::min(camera.farClip, std::max(_settings->shadowDistance, camera.nearClip + 1.0f));
    glm::vec3 corners[8];
    int k = 0;
    for (const float z : {camera.nearClip, farDistance}) {
        for (const float y : {0.0f, 1.0f}) {
            for (const float x : {0.0f, 1.0f}) {
                corners[k++] = camera.ViewportToWorldPoint({x, y, z});
            }
        }
    }
    glm::vec3 center(0.0f);
    for (const auto& c : corners) {
        center += c / 8.0f;
    }
    float radius = 0.0f;
    for (const auto& c : corners) {
        radius = std::max(radius, glm::length(c - center));
    }
    if (!casterBounds.Empty() && glm::length(casterBounds.Extents()) < radius) {
        center = casterBounds.Center();
        radius = glm::length(casterBounds.Extents());
    } else {
        // Move the region in coarse steps so a turning camera rarely invalidates the map.
        const float step = std::max(radius / 8.0f, 0.5f);
        center = glm::round(center / step) * step;
    }
    radius = std::max(std::ceil(radius), 1.0f);
    const glm::vec3 dir = light.Direction();
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float back = radius + 60.0f;  // casters behind the region still throw shadows into it
    glm::mat4 view = glm::lookAtLH(center - dir * back, center, up);
    // Snap to whole texels so shadow edges do not crawl as the region moves.
    const float texel = 2.0f * radius / static_cast<float>(size);
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snapped = glm::round(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, back + radius);
    const glm::mat4 lightViewProj = proj * view;
    mix(&lightViewProj, sizeof(lightViewProj));
    mix(&size, sizeof(size));

    const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    _shadowMatrix = bias * lightViewProj;
    _shadowReady = true;
    if (key == _shadowKey) {
        ++_stats.shadowMapsReused;
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, _shadowMap);
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    _shadowKey = key;

    CollectShadowCasters(registry, Frustum::FromMatrix(lightViewProj), camera.cullingMask, _casters);
    _stats.shadowCasters = static_cast<int>(_casters.size());
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(_shadow.id);
    _bound = &_shadow;
    _shadow.Set("uLightViewProj", lightViewProj);
    _instances.clear();
    for (const DrawItem& item : _casters) {
        _instances.push_back(item.world);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(glm::mat4)), _instances.data(), GL_STREAM_DRAW);
    std::size_t i = 0;
    while (i < _casters.size()) {
        std::size_t end = i + 1;
        while (end < _casters.size() && _casters[end].mesh == _casters[i].mesh) {
            ++end;
        }
        GpuMesh& gpu = Upload(*_casters[i].mesh, false);
        glBindVertexArray(gpu.vao);
        BindInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - i));
        ++_stats.drawCalls;
        _stats.shadowTriangles += static_cast<std::int64_t>(gpu.indexCount / 3) * static_cast<std::int64_t>(end - i);
        i = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawCamera(Scene& scene, const Camera& camera, const DirectionalLight* light)
{
    (void)light;
    RenderRegistry& registry = scene.Service<RenderRegistry>();
    const glm::vec4 r = camera.PixelRect();
    const glm::ivec4 px(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z), static_cast<int>(r.w));
    glViewport(px.x, px.y, px.z, px.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(px.x, px.y, px.z, px.w);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    switch (camera.clear) {
    case CameraClear::Sky:
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Color:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, camera.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing: break;
    }
    ++_stats.cameras;
    _bound = nullptr;
    CollectDraws(registry, camera, _drawList);
    DrawItems(_drawList.opaque, camera, true);
    if (camera.clear == CameraClear::Sky) {
        // After the opaque things, at the far plane: only uncovered pixels pay for the sky.
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(_sky.id);
        _bound = &_sky;
        _sky.Set("uInvViewProj", glm::inverse(camera.ViewProjection()));
        _sky.Set("uSkyTop", _settings->skyTop);
        _sky.Set("uSkyHorizon", _settings->skyHorizon);
        _sky.Set("uCameraPos", camera.GetNode().Position());
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        _bound = nullptr;
    }

    // World canvases, lines and particles draw with the transparent things, after the opaque ones.
    for (LineRenderer* line : registry.lines.items) {
        if (Layers::Contains(camera.cullingMask, line->GetNode().Layer())) {
            DrawStream(line->BuildMesh(camera.GetNode().Position()), line->material.get(), camera);
        }
    }
    _bound = nullptr;
    DrawItems(_drawList.transparent, camera, false);

    const glm::mat4 viewProj = camera.ViewProjection();
    for (ParticleSystem* ps : registry.particles.items) {
        if (ps->ParticleCount() == 0 || !Layers::Contains(camera.cullingMask, ps->GetNode().Layer())) {
            continue;
        }
        const Node& cam = camera.GetNode();
        const Mesh& mesh = ps->BuildMesh(cam.Right(), cam.Up());
        _uiList.Clear();
        const float fill = ps->squares ? 0.0f : 4.0f;
        for (std::size_t q = 0; q + 3 < mesh.positions.size(); q += 4) {
            const glm::vec3 c[4] = {mesh.positions[q], mesh.positions[q + 1], mesh.positions[q + 2], mesh.positions[q + 3]};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            _uiList.AddQuad(c, uv, mesh.colors[q], glm::vec4(0, 0, 0, fill), nullptr);
        }
        DrawUi(_uiList, viewProj, true, ps->blend == BlendMode::Additive);
    }
    for (IOverlay* overlay : registry.overlays.items) {
        if (overlay->IsScreenOverlay() || !Layers::Contains(camera.cullingMask, overlay->OverlayLayer())) {
            continue;
        }
        _uiList.Clear();
        overlay->BuildDrawList(_uiList);
        DrawUi(_uiList, viewProj, true);
        ++_stats.overlays;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Composite(const PostProcessProfile& profile, bool blur, float blurRadius)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(_emptyVao);
    GLuint source = _scene.color;
    if (blur) {
        const glm::ivec2 half = glm::max(_screen / 2, glm::ivec2(1));
        EnsureTarget(_blurA, half, false);
        EnsureTarget(_blurB, half, false);
        glUseProgram(_blur.id);
        _blur.Set("uTex", 0);
        glViewport(0, 0, half.x, half.y);
        glActiveTexture(GL_TEXTURE0);
        GLuint from = _scene.color;
        const int passes = std::clamp(static_cast<int>(std::round(2.0f * blurRadius)), 1, 6);
        for (int i = 0; i < passes; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, _blurA.fbo);
            glBindTexture(GL_TEXTURE_2D, from);
            _blur.Set("uStep", glm::vec2(1.0f / static_cast<float>(half.x), 0.0f) * (1.0f + static_cast<float>(i)));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindFramebuffer(GL_FRAMEBUFFER, _blurB.fbo);
            glBindTexture(GL_TEXTURE_2D, _blurA.color);
            _blur.Set("uStep", glm::vec2(0.0f, 1.0f / static_cast<float>(half.y)) * (1.0f + static_cast<float>(i)));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            from = _blurB.color;
        }
        source = _blurB.color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _screen.x, _screen.y);
    glUseProgram(_composite.id);
    _bound = &_composite;
    _composite.Set("uTex", 0);
    // A blurred picture has no edges left to smooth.
    _composite.Set("uSmooth", _settings->antiAliasing && !blur ? 1 : 0);
    _composite.Set("uTexel", 1.0f / glm::vec2(_screen));
    _composite.Set("uExposure", profile.exposure);
    _composite.Set("uContrast", profile.contrast);
    _composite.Set("uSaturation", profile.saturation);
    _composite.Set("uFilter", profile.colorFilter);
    _composite.Set("uLift", profile.lift);
    _composite.Set("uVignette", profile.vignette);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Later passes draw over the picture with a fresh depth buffer.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::Render(Scene& scene)
{
    ++_frame;
    _stats = {};
    RenderSettings& settings = scene.Service<RenderSettings>();
    RenderRegistry& registry = scene.Service<RenderRegistry>();
    _settings = &settings;
    _screen = glm::max(settings.screenSize, glm::ivec2(1));
    _time = static_cast<float>(scene.Loop().GetClock().Time());
    _shadowReady = false;
    _shadowMatrix = glm::mat4(1.0f);

    std::vector<Pass> passes;
    for (Camera* camera : registry.cameras.items) {
        passes.push_back({camera, nullptr, camera->depth});
    }
    for (IOverlay* overlay : registry.overlays.items) {
        if (overlay->IsScreenOverlay()) {
            passes.push_back({nullptr, overlay, overlay->OverlayDepth()});
        }
    }
    std::stable_sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) {
        if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        return a.camera && !b.camera;
    });

    _light = nullptr;
    for (const DirectionalLight* light : registry.lights.items) {
        _light = light;
        break;
    }
    // The world phase: the cameras before the first screen canvas. They draw into an offscreen
    // picture that gets graded (and blurred) before the interface goes on top.
    std::size_t worldEnd = 0;
    bool post = false;
    const Camera* mainCamera = nullptr;
    while (worldEnd < passes.size() && passes[worldEnd].camera) {
        if (passes[worldEnd].camera->postProcessing) {
            post = true;
            mainCamera = mainCamera ? mainCamera : passes[worldEnd].camera;
        }
        ++worldEnd;
    }
    std::vector<const PostProcessVolume*> volumes(registry.volumes.items.begin(), registry.volumes.items.end());
    const PostProcessProfile profile = PostProcessVolume::Blend(volumes);
    if (profile.IsNeutral() && !settings.blur.isActive && !settings.antiAliasing) {
        post = false;  // nothing to grade, blur or smooth: skip the offscreen picture
    }
    if (_light && _light->shadows && settings.shadowsEnabled && mainCamera) {
        DrawShadows(registry, *mainCamera, *_light);
    }

    if (post) {
        EnsureTarget(_scene, _screen, true);
        glBindFramebuffer(GL_FRAMEBUFFER, _scene.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, _screen.x, _screen.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::mat4 screenMatrix = glm::orthoLH_NO(0.0f, static_cast<float>(_screen.x), 0.0f, static_cast<float>(_screen.y), -1000.0f, 1000.0f);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (i == worldEnd && post) {
            Composite(profile, settings.blur.isActive, settings.blur.radius);
        }
        if (passes[i].camera) {
            DrawCamera(scene, *passes[i].camera, _light);
        } else {
            _uiList.Clear();
            passes[i].overlay->BuildDrawList(_uiList);
            glViewport(0, 0, _screen.x, _screen.y);
            DrawUi(_uiList, screenMatrix, false);
            ++_stats.overlays;
        }
    }
    if (worldEnd == passes.size() && post) {
        Composite(profile, settings.blur.isActive, settings.blur.radius);
    }
    glBindVertexArray(0);
    Evict();
}

void GlRenderer::Evict()
{
    if (_frame % 60 != 0) {
        return;
    }
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!it->second.only && _frame - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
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
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row, flipped.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
    }
    return true;
}

}  // namespace

std::unique_ptr<IRenderer> CreateGlRenderer(std::string& error)
{
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

}  // namespace tuko::engine
