#pragma once

// The OpenGL backend's own types, shared by its source files (GlRenderer, GlProgram,
// GlShadowPass, GlFrame); nothing outside the backend includes this.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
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

namespace tuko::engine::gl {

// A linked program with its uniforms looked up once.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    bool Build(const char* vertex, const char* fragment, const std::string& defines, std::string& error);
    // Gives -1 for a name the linked program lacks. GL ignores writes to location -1, so callers
    // can set one common list of uniforms on different programs.
    GLint Loc(const char* name) const;
    // The Set overloads write to the program currently in use, not to this id: call glUseProgram
    // with it first.
    void Set(const char* name, float v) const { glUniform1f(Loc(name), v); }
    void Set(const char* name, int v) const { glUniform1i(Loc(name), v); }
    void Set(const char* name, const glm::vec2& v) const { glUniform2fv(Loc(name), 1, glm::value_ptr(v)); }
    void Set(const char* name, const glm::vec3& v) const { glUniform3fv(Loc(name), 1, glm::value_ptr(v)); }
    void Set(const char* name, const glm::vec4& v) const { glUniform4fv(Loc(name), 1, glm::value_ptr(v)); }
    void Set(const char* name, const glm::mat4& v) const { glUniformMatrix4fv(Loc(name), 1, GL_FALSE, glm::value_ptr(v)); }
};

// Interleaved layout of the mesh vertex buffer. Upload describes it to GL with offsetof, so a new
// field also needs an attribute there.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Version of the source last uploaded; a difference from the mesh's own version triggers a new
    // upload.
    std::uint64_t version = 0;
    // Frame of the last use, which Evict measures age from.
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
    // The depth name stays 0 for targets made without depth.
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
    // One step of the frame: either camera or overlay is set and the other is null.
    struct Pass {
        Camera* camera = nullptr;
        IOverlay* overlay = nullptr;
        float depth = 0.0f;
    };

    GpuMesh& Upload(const Mesh& mesh, bool stream);
    GLuint TextureFor(const Texture* texture);
    void EnsureTarget(RenderTarget& target, glm::ivec2 size, bool withDepth);
    // The world phase's picture as a texture, copied from the window when it was drawn there.
    GLuint WorldPicture();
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
    // The world phase's picture, which the composite grades and smooths. Where the window is not
    // multisampled the world draws straight into it and is copied out, so the window's depth
    // buffer serves and no second one is kept; else it draws into _scene, with its own.
    bool _copyWorld = true;
    GLuint _worldCopy = 0;
    glm::ivec2 _worldCopySize{0};
    RenderTarget _scene, _blurA, _blurB;
    glm::ivec2 _screen{1};
    std::uint64_t _frame = 0;
    float _time = 0.0f;

    // Per-frame state the mesh shaders read.
    const RenderSettings* _settings = nullptr;
    const DirectionalLight* _light = nullptr;
    bool _shadowReady = false;
    glm::mat4 _shadowMatrix{1.0f};
    // Program the renderer takes to be in use. Null makes the next ApplyMaterial call glUseProgram
    // again.
    const Program* _bound = nullptr;
    CameraDrawList _drawList;
    std::vector<DrawItem> _casters;
    UiDrawList _uiList;
};

}  // namespace tuko::engine::gl
