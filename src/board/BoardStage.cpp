#include "board/BoardStage.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "board/GameInterface.h"
#include "board/TileAgentController.h"
#include "board/GameTile.h"
#include "board/GameTileVariant.h"
#include "progression/themes/ThemeData.h"
#include "content/models/MarkerMeshes.h"
#include "content/themes/ThemeLook.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/GameLoop.h"
#include "puzzle/GameController.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko {
namespace {

using engine::Node;

// On wide screens the camera backs off, so the island keeps to the height as well.
class WideViewDistance : public engine::Component {
public:
    WideViewDistance(engine::Camera& camera, const BoardStageSettings& settings)
        : _camera(camera), _distance(settings.CameraDistance), _wideAspect(settings.WideAspect), _aimDrop(settings.AimDrop)
    {
    }

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float /*deltaTime*/) override
    {
        const float distance = _distance * std::max(1.0f, _camera.Aspect() / _wideAspect);
        const glm::vec3 p(0.0f, -_aimDrop * distance, -distance);
        if (glm::distance(GetNode().LocalPosition(), p) > 1e-4f) {
            GetNode().SetLocalPosition(p);
        }
    }

private:
    engine::Camera& _camera;
    float _distance;
    float _wideAspect;
    float _aimDrop;
};

// Confetti flies in world units; this keeps its burst the size the island is drawn at, so the
// fit's scaling does not make it look like a snowstorm on a small island.
class ConfettiScale : public engine::Component {
public:
    explicit ConfettiScale(engine::ParticleSystem& confetti)
        : _confetti(confetti), _speed(confetti.startSpeed), _size(confetti.startSize), _radius(confetti.radius),
          _gravity(confetti.gravity)
    {
    }

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float /*deltaTime*/) override
    {
        const float scale = glm::length(glm::vec3(GetNode().WorldMatrix()[0]));
        if (std::abs(scale - _scale) < 1e-4f) {
            return;
        }
        _scale = scale;
        _confetti.startSpeed = _speed * scale;
        _confetti.startSize = _size * scale;
        _confetti.radius = _radius * scale;
        _confetti.gravity = _gravity * scale;
    }

private:
    engine::ParticleSystem& _confetti;
    glm::vec2 _speed;
    glm::vec2 _size;
    float _radius;
    float _gravity;
    float _scale = 1.0f;
};

}  // namespace

// Tells the lit shader where the sea and the playable top lie this frame, so sunk land looks
// wet and muted and the water's edge gets its foam; cleared when the stage goes.
class ShoreLine : public engine::Component {
public:
    ShoreLine(engine::Node& island, engine::WaterSurface& sea, glm::vec4 foam) : _island(island), _sea(sea), _foam(foam) {}
    void SetFoam(glm::vec4 foam) { _foam = foam; }

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float /*deltaTime*/) override
    {
        auto& settings = GetScene().Service<engine::RenderSettings>();
        const float unit = glm::length(glm::vec3(_island.WorldMatrix()[0]));
        const float seaUnit = glm::length(glm::vec3(_sea.GetNode().WorldMatrix()[0]));
        const float reach = _sea.GetMaterial() ? engine::WaterSurface::WaveReach(*_sea.GetMaterial()) * seaUnit : 0.0f;
        settings.globals.SetVector(engine::ShaderIds::Shore, {_sea.GetNode().Position().y, reach, _island.Position().y, unit});
        settings.globals.SetColor(engine::ShaderIds::ShoreColor, _foam);
    }
    void OnDestroy() override { GetScene().Service<engine::RenderSettings>().globals.Remove(engine::ShaderIds::Shore); }

private:
    engine::Node& _island;
    engine::WaterSurface& _sea;
    glm::vec4 _foam;
};

BoardStage::BoardStage(engine::Scene& scene, const ThemeData& theme, const AllowedRewardsData* allowedRewards)
    : _scene(scene)
{
    const ThemeLook& look = GetThemeLook(theme.Id());
    const BoardStageSettings& s = stageSettings;

    tileShow = s.TileShow;
    ringShow = s.TileShow;
    ringShow.SetOrderDelay(s.RingOrderDelay);

    root = &scene.CreateNode("Stage");
    Node& loopNode = scene.CreateNode("Game Loop", root);
    _gameLoop = &loopNode.Add<GameLoop>();

    Node& sun = scene.CreateNode("Sun", root);
    sun.SetLocalEulerAngles(s.SunAngles);
    sun.Add<engine::DirectionalLight>().color = s.SunColor;
    Node& volumeNode = scene.CreateNode("Post Process", root);
    volumeNode.Add<engine::PostProcessVolume>().profile = std::make_shared<engine::PostProcessProfile>(look.post);

    // The fit scales this root; the camera rig stays outside it, or scaling would change nothing.
    world = &scene.CreateNode("World", root);
    Node& sea = scene.CreateNode("Sea", world);
    sea.SetLocalPosition({0.0f, s.SeaLevel * s.TileScale, 0.0f});
    sea.SetLayer(static_cast<int>(engine::LayerId::Water));
    _sea = &sea.Add<engine::WaterSurface>();

    island = &scene.CreateNode("Island", world);
    island->SetLocalScale(glm::vec3(s.TileScale));
    tileHolder = &scene.CreateNode("Tile Holder", island);
    boardCenter = &scene.CreateNode("Board Center", island);
    _shore = &sea.Add<ShoreLine>(*island, *_sea, look.palette.seaFoam);

    rotateHolder = &scene.CreateNode("Rotate Holder", root);
    cameraHolder = &scene.CreateNode("Camera Holder", rotateHolder);
    cameraHolder->SetLocalEulerAngles({GameInterface::CameraRestPitch, 0.0f, 0.0f});
    Node& cameraNode = scene.CreateNode("World Camera", cameraHolder);
    cameraNode.SetLocalPosition({0.0f, -s.AimDrop * s.CameraDistance, -s.CameraDistance});
    _camera = &cameraNode.Add<engine::Camera>();
    _camera->fieldOfView = s.FieldOfView;
    _camera->nearClip = s.NearClip;
    _camera->farClip = s.FarClip;
    _camera->backgroundColor = look.palette.sea;
    _gameLoop->worldCamera = &cameraNode;
    // Before the fit, so it measures the view from this frame's distance.
    cameraNode.Add<WideViewDistance>(*_camera, s);

    // The ground canvases lie flat under the rig's heading; the fit keeps them on the visible ground.
    auto groundCanvas = [&](const char* name) {
        Node& node = scene.CreateNode(name, rotateHolder);
        node.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto& canvas = node.Add<engine::Canvas>();
        canvas.mode = engine::CanvasMode::WorldSpace;
        auto* rect = node.Get<engine::RectTransform>();
        rect->pivot = glm::vec2(0.0f);
        return rect;
    };
    worldCanvas = groundCanvas("World Canvas");
    characterCanvas = groundCanvas("Character Canvas");
    Node& overlayNode = scene.CreateNode("Overlay Canvas", root);
    overlayNode.Add<engine::Canvas>().mode = engine::CanvasMode::ScreenOverlay;
    Node& safeNode = scene.CreateNode("Safe Area", &overlayNode);
    overlayCanvas = &safeNode.Add<engine::RectTransform>();
    overlayCanvas->Stretch();

    Node& fitNode = scene.CreateNode("Fit To Camera", root);
    _fit = &fitNode.Add<FitCanvasToCamera>();
    _fit->worldCamera = _camera;
    _fit->worldCanvas = worldCanvas;
    _fit->characterCanvas = characterCanvas;
    _fit->overlayCanvas = overlayCanvas;
    _fit->world = world;

    Node& confettiNode = scene.CreateNode("Confetti", island);
    confetti = &confettiNode.Add<engine::ParticleSystem>();
    confetti->looping = false;
    confetti->playOnAwake = false;
    confetti->duration = 1.0f;
    confetti->rateOverTime = 0.0f;
    confetti->bursts = {{0.0f, s.Confetti.Count}};
    confetti->shape = engine::ParticleShape::Cone;
    confetti->coneAngle = s.Confetti.ConeAngle;
    confetti->radius = s.Confetti.Radius;
    confetti->startSpeed = s.Confetti.Speed;
    confetti->startLifetime = s.Confetti.Lifetime;
    confetti->startSize = s.Confetti.Size;
    confetti->startSpin = s.Confetti.Spin;
    confetti->gravity = s.Confetti.Gravity;
    confetti->drag = s.Confetti.Drag;
    confetti->squares = true;
    confetti->startColorA = look.palette.accent;
    confetti->startColorB = look.palette.accentAlt;
    confetti->simulationSpace = engine::SimulationSpace::World;
    confetti->Stop(true);  // it started on being added; it waits for a solved board
    confettiNode.Add<ConfettiScale>(*confetti);

    // Templates: board tiles are hit by the press ray, ring tiles never are.
    Node& tileTemplate = scene.CreateTemplate("Game Tile");
    tileTemplate.SetLayer(static_cast<int>(engine::LayerId::Tile));
    GameTile& boardTile = tileTemplate.Add<GameTile>(&tileSettings, &tileShow);
    tileTemplate.Add<engine::HexPrismCollider>(s.ColliderRadius, s.ColliderHeight).SetCenter({0.0f, s.ColliderDrop, 0.0f});
    Node& ringTemplate = scene.CreateTemplate("Ring Tile");
    GameTile& ringTile = ringTemplate.Add<GameTile>(&tileSettings, &ringShow);
    boardSettings.GameTileTemplate = &boardTile;
    boardSettings.DecoTileTemplate = &ringTile;

    Node& game = scene.CreateNode("Game", root);
    _controller = &game.Add<GameController>();
    _board = &game.Add<GameInterface>();
    _board->settings = &boardSettings;
    _board->worldCamera = _camera;
    _board->confetti = confetti;
    _board->tileHolder = tileHolder;
    _board->boardCenter = boardCenter;
    _board->rotateHolder = rotateHolder;
    _board->cameraHolder = cameraHolder;
    _board->fitToCamera = _fit;
    // The waterway creatures swim in the island's frame, so they scale with it.
    _agents = &game.Add<TileAgentController>();
    _agents->agentHolder = &scene.CreateNode("Tile Agents", island);

    Node& selector = scene.CreateNode("Tile Selector", tileHolder);
    selector.SetLocalPosition({0.0f, s.SelectorLift, 0.0f});
    auto glow = std::make_shared<engine::Material>("Selector", engine::ShaderKind::Unlit, glm::vec4(1.0f));
    // The picked tile's glowing outline: six thin bars along the hexagon's edges.
    auto& marker = selector.Add<engine::MeshRenderer>(std::make_shared<engine::Mesh>(models::TileOutlineMesh(1.04f, 0.1f, 0.07f)), glow);
    marker.castShadows = false;
    selector.SetActive(false);
    _board->tileSelector = &marker;
    // The hinted pair's: warm, a little wider and just inside the edge, so it still shows
    // around a hinted tile that is picked.
    auto hintGlow = std::make_shared<engine::Material>("Hint Outline", engine::ShaderKind::Unlit, s.HintOutlineColor);
    auto hintMesh = std::make_shared<engine::Mesh>(models::TileOutlineMesh(0.97f, 0.17f, 0.06f));
    for (engine::MeshRenderer*& hint : _board->hintMarkers) {
        Node& node = scene.CreateNode("Hint Outline", tileHolder);
        hint = &node.Add<engine::MeshRenderer>(hintMesh, hintGlow);
        hint->castShadows = false;
        node.SetActive(false);
    }
    SetTheme(theme, allowedRewards);
}

void BoardStage::SetTheme(const ThemeData& theme, const AllowedRewardsData* allowedRewards)
{
    _board->fallbackRewards = allowedRewards;
    if (_theme == &theme) {
        return;
    }
    _theme = &theme;
    _board->fallbackTheme = &theme;
    const ThemeLook& look = GetThemeLook(theme.Id());
    _sea->SetMaterial(MakeSeaMaterial(look));
    _shore->SetFoam(look.palette.seaFoam);
    _camera->backgroundColor = look.palette.sea;
    // The tutorial points at tiles by swapping the models' shared look for a brighter one.
    tileSettings.DefaultMaterial = nullptr;
    tileSettings.HighlightMaterial = nullptr;
    if (const std::shared_ptr<engine::Material>& shared = theme.TileMaterial()) {
        tileSettings.DefaultMaterial = shared;
        auto highlight = std::make_shared<engine::Material>(*shared);
        highlight->name = "Tile Highlight";
        highlight->color = stageSettings.HighlightTint;
        tileSettings.HighlightMaterial = highlight;
    }
}

BoardStage::~BoardStage() = default;

glm::vec2 BoardStage::ScreenPointOf(const GameTile& tile) const
{
    // Just under the top, in the tile's own units: the island is scaled to fit.
    const glm::vec3 top = tile.GetNode().TransformPoint(glm::vec3(0.0f, -0.02f, 0.0f));
    const glm::vec3 p = _camera->WorldToScreenPoint(top);
    return {p.x, p.y};
}

}  // namespace tuko
