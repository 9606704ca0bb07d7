#include "board/BoardStage.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/GameTileVariant.h"
#include "progression/themes/ThemeData.h"
#include "content/themes/ThemeLook.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/GameLoop.h"
#include "puzzle/GameController.h"

namespace tuko {
namespace {

using engine::Node;

// The glowing outline under a picked tile: six thin bars along the hexagon's edges.
engine::Mesh SelectorMesh()
{
    std::vector<engine::Mesh> bars;
    std::vector<std::pair<const engine::Mesh*, glm::mat4>> parts;
    bars.reserve(6);
    const float apothem = 0.86602540f * 1.04f;
    for (int k = 0; k < 6; ++k) {
        bars.push_back(engine::MeshBuilder::Box({1.08f, 0.07f, 0.1f}, glm::vec4(1.0f)));
    }
    for (int k = 0; k < 6; ++k) {
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f * static_cast<float>(k)), glm::vec3(0, 1, 0));
        m = glm::translate(m, glm::vec3(0.0f, 0.0f, apothem));
        parts.emplace_back(&bars[static_cast<std::size_t>(k)], m);
    }
    return engine::MeshBuilder::Merge(parts);
}

}  // namespace

BoardStage::BoardStage(engine::Scene& scene, const ThemeData& theme, const AllowedRewardsData* allowedRewards)
    : _scene(scene)
{
    const ThemeLook& look = GetThemeLook(theme.Id());

    // Tiles rise out of the sea one after another with a little overshoot.
    tileShow.SetOrderDelay(0.035f);
    tileShow.movementEnabled = true;
    tileShow.movement = glm::vec3(0.0f, -1.4f, 0.0f);
    tileShow.movementShowDuration = 0.5f;
    tileShow.movementShowEase = engine::AnimationCurve({{0.0f, 0.0f, 2.8f, 2.8f}, {0.72f, 1.06f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    tileShow.movementHideDuration = 0.35f;
    tileShow.movementHideEase = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    tileShow.scaleEnabled = true;
    tileShow.scale = glm::vec3(0.35f);
    tileShow.scaleShowDuration = 0.4f;
    tileShow.scaleShowEase = engine::AnimationCurve({{0.0f, 0.0f, 2.4f, 2.4f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    tileShow.scaleHideDuration = 0.35f;
    tileShow.scaleHideEase = engine::AnimationCurve::EaseInOut();
    ringShow = tileShow;
    ringShow.SetOrderDelay(0.012f);

    world = &scene.CreateNode("World");
    Node& loopNode = scene.CreateNode("Game Loop", world);
    _gameLoop = &loopNode.Add<GameLoop>();

    Node& sun = scene.CreateNode("Sun", world);
    sun.SetLocalEulerAngles({50.0f, -35.0f, 0.0f});
    sun.Add<engine::DirectionalLight>().color = {1.0f, 0.95f, 0.86f};
    Node& volumeNode = scene.CreateNode("Post Process", world);
    volumeNode.Add<engine::PostProcessVolume>().profile = std::make_shared<engine::PostProcessProfile>(look.post);

    Node& sea = scene.CreateNode("Sea", world);
    sea.SetLocalPosition({0.0f, -0.46f, 0.0f});
    sea.SetLayer(static_cast<int>(engine::LayerId::Water));
    _sea = &sea.Add<engine::WaterSurface>();

    island = &scene.CreateNode("Island", world);
    tileHolder = &scene.CreateNode("Tile Holder", island);
    boardCenter = &scene.CreateNode("Board Center", island);

    rotateHolder = &scene.CreateNode("Rotate Holder", world);
    cameraHolder = &scene.CreateNode("Camera Holder", rotateHolder);
    cameraHolder->SetLocalEulerAngles({55.0f, 0.0f, 0.0f});
    Node& cameraNode = scene.CreateNode("World Camera", cameraHolder);
    cameraNode.SetLocalPosition({0.0f, 0.0f, -16.0f});
    _camera = &cameraNode.Add<engine::Camera>();
    _camera->fieldOfView = 38.0f;
    _camera->nearClip = 0.5f;
    _camera->farClip = 200.0f;
    _camera->backgroundColor = look.palette.sea;
    _gameLoop->worldCamera = &cameraNode;

    Node& confettiNode = scene.CreateNode("Confetti", island);
    confetti = &confettiNode.Add<engine::ParticleSystem>();
    confetti->looping = false;
    confetti->playOnAwake = false;
    confetti->duration = 1.0f;
    confetti->rateOverTime = 0.0f;
    confetti->bursts = {{0.0f, 90}};
    confetti->shape = engine::ParticleShape::Cone;
    confetti->coneAngle = 35.0f;
    confetti->radius = 1.5f;
    confetti->startSpeed = {6.0f, 10.0f};
    confetti->startLifetime = {2.0f, 3.0f};
    confetti->startSize = {0.12f, 0.2f};
    confetti->startSpin = {-360.0f, 360.0f};
    confetti->gravity = 0.5f;
    confetti->drag = 0.8f;
    confetti->squares = true;
    confetti->startColorA = look.palette.accent;
    confetti->startColorB = look.palette.accentAlt;
    confetti->simulationSpace = engine::SimulationSpace::World;

    // Templates: board tiles are hit by the press ray, ring tiles never are.
    Node& tileTemplate = scene.CreateTemplate("Game Tile");
    tileTemplate.SetLayer(static_cast<int>(engine::LayerId::Tile));
    GameTile& boardTile = tileTemplate.Add<GameTile>(&tileSettings, &tileShow);
    // A little above the ground, so low decorations catch taps, but not so tall that a picked
    // tile, lifted up, hides the tiles behind it from the next tap.
    tileTemplate.Add<engine::HexPrismCollider>(1.0f, 0.8f).SetCenter({0.0f, -0.25f, 0.0f});
    Node& ringTemplate = scene.CreateTemplate("Ring Tile");
    GameTile& ringTile = ringTemplate.Add<GameTile>(&tileSettings, &ringShow);
    boardSettings._tileTemplate = &boardTile;
    boardSettings._decoTileTemplate = &ringTile;

    Node& game = scene.CreateNode("Game", world);
    _controller = &game.Add<GameController>();
    _board = &game.Add<GameInterface>();
    _board->settings = &boardSettings;
    _board->worldCamera = _camera;
    _board->confetti = confetti;
    _board->tileHolder = tileHolder;
    _board->boardCenter = boardCenter;
    _board->rotateHolder = rotateHolder;
    _board->cameraHolder = cameraHolder;

    Node& selector = scene.CreateNode("Tile Selector", tileHolder);
    selector.SetLocalPosition({0.0f, 0.04f, 0.0f});
    auto glow = std::make_shared<engine::Material>("Selector", engine::ShaderKind::Unlit, glm::vec4(1.0f));
    auto& marker = selector.Add<engine::MeshRenderer>(std::make_shared<engine::Mesh>(SelectorMesh()), glow);
    marker.castShadows = false;
    selector.SetActive(false);
    _board->tileSelector = &marker;
    SetTheme(theme, allowedRewards);
}

void BoardStage::SetTheme(const ThemeData& theme, const AllowedRewardsData* allowedRewards)
{
    _board->allowedRewards = allowedRewards;
    if (_theme == &theme) {
        return;
    }
    _theme = &theme;
    _board->fallbackTheme = &theme;
    const ThemeLook& look = GetThemeLook(theme.Id());
    _sea->SetMaterial(MakeSeaMaterial(look));
    _camera->backgroundColor = look.palette.sea;
    // The tutorial points at tiles by swapping the models' shared look for a brighter one.
    tileSettings._defaultMaterial = nullptr;
    tileSettings._highlightMaterial = nullptr;
    if (!theme.TileVariants().empty() && theme.TileVariants()[0]) {
        if (auto* renderer = theme.TileVariants()[0]->GetNode().GetInChildren<engine::MeshRenderer>(true);
            renderer && renderer->SharedMaterial()) {
            tileSettings._defaultMaterial = renderer->SharedMaterial();
            auto highlight = std::make_shared<engine::Material>(*renderer->SharedMaterial());
            highlight->name = "Tile Highlight";
            highlight->color = glm::vec4(1.25f, 1.2f, 0.95f, 1.0f);
            tileSettings._highlightMaterial = highlight;
        }
    }
    tileSettings._highlightSpeed = 5.0f;
}

BoardStage::~BoardStage() = default;

void BoardStage::FrameBoard()
{
    const LevelParameters& p = _controller->Parameters();
    // Columns are 1.5 apart, rows √3; the rings add about a tile and a half each way.
    const float rings = static_cast<float>(std::max(0, boardSettings.EdgeCount()));
    const float halfWidth = 0.75f * static_cast<float>(p.Width + 1) + 0.9f * rings;
    const float halfDepth = 0.8660254f * static_cast<float>(p.Height + 1) + 0.9f * rings;
    const float aspect = std::max(0.1f, _camera->Aspect());
    const float halfFov = glm::radians(_camera->fieldOfView * 0.5f);
    // Seen from 55° up the board's depth shrinks on screen, but its near edge comes closer.
    const float byHeight = halfDepth * 0.92f / std::tan(halfFov);
    const float byWidth = halfWidth / (std::tan(halfFov) * aspect);
    const float distance = std::clamp(std::max(byHeight, byWidth) * (1.0f - 0.12f * p.ScaleOffset) + 3.0f, 7.0f, 60.0f);
    _camera->GetNode().SetLocalPosition({0.0f, 0.0f, -distance});
}

glm::vec2 BoardStage::ScreenPointOf(const GameTile& tile) const
{
    const glm::vec3 p = _camera->WorldToScreenPoint(tile.GetNode().Position() + glm::vec3(0.0f, -0.02f, 0.0f));
    return {p.x, p.y};
}

}  // namespace tuko
