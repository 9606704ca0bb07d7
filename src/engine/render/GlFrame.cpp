// One frame: each camera's pass, the world picture composited (blur, grading, edge smoothing), the interface over it.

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

// Draws into whichever framebuffer is bound, so Render picks the target first. Render must also
// have set _settings, _light and the shadow state, which the mesh programs get as uniforms.
void GlRenderer::DrawCamera(Scene& scene, const Camera& camera, const DirectionalLight* light)
{
    (void)light;
    RenderRegistry& registry = scene.Service<RenderRegistry>();
    const glm::vec4 r = camera.PixelRect();
    const glm::ivec4 px(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z), static_cast<int>(r.w));
    glViewport(px.x, px.y, px.z, px.w);
    // glClear ignores the viewport but obeys the scissor box: without it, a camera covering part
    // of the screen would wipe the rest as well.
    glEnable(GL_SCISSOR_TEST);
    glScissor(px.x, px.y, px.z, px.w);
    // A depth clear does nothing while depth writes are off, and DrawUi leaves them off, so the
    // mask comes before the clear.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets the sky, drawn at the far plane, pass against the cleared depth, which
    // has that same value.
    glDepthFunc(GL_LEQUAL);
    switch (camera.clear) {
    // The sky needs no colour clear, as it fills the pixels the opaque things leave open.
    // DepthOnly keeps the picture of the earlier cameras.
    case CameraClear::Sky:
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Color:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, camera.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing: break;
    }
    ++_stats.cameras;
    // Makes ApplyMaterial bind its program afresh, whatever an earlier pass left in use.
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
        // The core profile needs a bound vertex array even for a draw without attributes; the
        // vertex shader gets nothing but the index of each of the three corners.
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        _bound = nullptr;
    }

    // World canvases, lines and particles draw with the transparent things, after the opaque ones.
    for (LineRenderer* line : registry.lines.items) {
        if (Layers::Contains(camera.cullingMask, line->GetNode().Layer())) {
            // Built for this camera's position and drawn at once, since all lines share the one
            // stream mesh and the next upload overwrites it.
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
        // Particles borrow the interface's quad list and program; the list is emptied before each
        // use.
        _uiList.Clear();
        const float fill = ps->squares ? 0.0f : 4.0f;
        // Four positions make one quad, and an incomplete last group is left out: with 10
        // positions, quads start at 0 and 4, and the last two positions go unused. The first
        // corner's colour serves for the whole quad.
        for (std::size_t q = 0; q + 3 < mesh.positions.size(); q += 4) {
            const glm::vec3 c[4] = {mesh.positions[q], mesh.positions[q + 1], mesh.positions[q + 2], mesh.positions[q + 3]};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            _uiList.AddQuad(c, uv, mesh.colors[q], glm::vec4(0, 0, 0, fill), nullptr);
        }
        DrawUi(_uiList, viewProj, true, ps->blend == BlendMode::Additive);
    }
    // World canvases are drawn here, under the camera's matrix; screen canvases are passes of
    // their own in Render.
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

// Grades the world phase's picture into the window, blurring it first at half size if asked. It
// runs once per frame, after the last world camera and before anything that must stay ungraded.
void GlRenderer::Composite(const PostProcessProfile& profile, bool blur, float blurRadius)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(_emptyVao);
    // Every picture of the pass is read through unit 0.
    glActiveTexture(GL_TEXTURE0);
    const GLuint world = WorldPicture();
    GLuint source = world;
    if (blur) {
        // A screen one pixel wide would halve to 0, hence the lower bound.
        const glm::ivec2 half = glm::max(_screen / 2, glm::ivec2(1));
        EnsureTarget(_blurA, half, false);
        EnsureTarget(_blurB, half, false);
        glUseProgram(_blur.id);
        _blur.Set("uTex", 0);
        glViewport(0, 0, half.x, half.y);
        GLuint from = world;
        // Twice the radius, rounded, gives the number of rounds: radius 1.2 gives 2, radius 0
        // still gives 1, and radius 5 is held at 6.
        const int passes = std::clamp(static_cast<int>(std::round(2.0f * blurRadius)), 1, 6);
        for (int i = 0; i < passes; ++i) {
            // Each round blurs sideways into A, then upwards into B, and the next round reads B,
            // so no texture is read while it is being drawn to.
            glBindFramebuffer(GL_FRAMEBUFFER, _blurA.fbo);
            glBindTexture(GL_TEXTURE_2D, from);
            // The step widens by one texel per round: at a half width of 640 it is 1/640, then
            // 2/640.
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
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Later passes draw over the picture with a fresh depth buffer.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
}

// Sorts cameras and screen canvases into one list of passes by depth, draws shadows, then runs the
// passes in order, with the composite slipped in where the world phase ends.
void GlRenderer::Render(Scene& scene)
{
    ++_frame;
    _stats = {};
    RenderSettings& settings = scene.Service<RenderSettings>();
    RenderRegistry& registry = scene.Service<RenderRegistry>();
    _settings = &settings;
    // At least one pixel each way, because Composite divides by this size and targets are
    // allocated from it.
    _screen = glm::max(settings.screenSize, glm::ivec2(1));
    _time = static_cast<float>(scene.Loop().GetClock().Time());
    // Keeps ApplyMaterial from using an earlier frame's shadow map when DrawShadows is skipped.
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
    // At equal depth cameras go before canvases, and otherwise the registry's order holds. With a
    // camera at 0, a canvas at 0 and a camera at 5, the world phase is the first camera alone; the
    // second draws over the canvas, ungraded.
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
    // mainCamera is the first world camera with post-processing. It stays set when the offscreen
    // picture is skipped above, so shadows do not depend on there being something to grade.
    if (_light && _light->shadows && settings.shadowsEnabled && mainCamera) {
        DrawShadows(registry, *mainCamera, *_light);
    }

    if (post && !_copyWorld) {
        EnsureTarget(_scene, _screen, true);
        glBindFramebuffer(GL_FRAMEBUFFER, _scene.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, _screen.x, _screen.y);
    // Set before the clear, which would otherwise reach just the scissor box or leave the depth
    // untouched.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Maps pixels from the bottom-left corner to clip space: on a screen 1280 wide, x = 640 lands
    // at 0 and x = 1280 at 1.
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
            // A camera pass may have left the viewport at its own rectangle.
            glViewport(0, 0, _screen.x, _screen.y);
            DrawUi(_uiList, screenMatrix, false);
            ++_stats.overlays;
        }
    }
    // With no screen canvas the loop ends before reaching worldEnd, so the composite is still due.
    if (worldEnd == passes.size() && post) {
        Composite(profile, settings.blur.isActive, settings.blur.radius);
    }
    glBindVertexArray(0);
    // Comes after the drawing, when whatever this frame used already carries its number.
    Evict();
}

}  // namespace tuko::engine::gl
