// The shadow map: casters from the light, redrawn only when what casts has changed.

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

namespace tuko::engine::gl {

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
        // 16 bits over the light's ~80 units of depth are steps of about 0.001, far finer than
        // the shader's 0.04 normal offset, at half the memory of 24 (kept in 32 by software GL).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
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

}  // namespace tuko::engine::gl
