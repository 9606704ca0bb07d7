#include "world/characters/CharacterStage.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/SpatialTransitionable.h"
#include "world/characters/CharacterWindow.h"

namespace tuko {

namespace {

constexpr int CharacterLayer = static_cast<int>(engine::LayerId::Character);
// The character camera stands high above the island, where nothing of the world is and no
// sinking-land tint reaches (it darkens whatever lies below the island's top).
constexpr glm::vec3 CharacterCameraAt{0.0f, 500.0f, 0.0f};
// Window panels in canvas units: small enough for a 540 pixel wide phone to keep the board.
constexpr glm::vec2 PanelSize{132.0f, 150.0f};

// A window pops open from small with a little overshoot and fades in; it shrinks away faster.
const SpatialTransitionableSettings& WindowPop()
{
    static const SpatialTransitionableSettings settings = [] {
        SpatialTransitionableSettings s;
        s.scaleEnabled = true;
        s.scale = glm::vec3(0.3f);
        s.scaleShowDuration = 0.32f;
        s.scaleHideDuration = 0.2f;
        s.scaleShowEase = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.6f}, {0.65f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
        s.scaleHideEase = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 0.0f}});
        s.SetOrderDelay(0.0f);
        return s;
    }();
    return settings;
}

const FadeTransitionableSettings& WindowFade()
{
    static const FadeTransitionableSettings settings = [] {
        FadeTransitionableSettings s;
        s.duration = 0.2f;
        s.SetOrderDelay(0.0f);
        return s;
    }();
    return settings;
}
constexpr float PanelMargin = 10.0f;

}  // namespace

CharacterStage::CharacterStage(engine::Scene& scene, BoardStage& board, const content::CharacterAnimations& animations, std::int32_t seed)
    : _scene(scene), _board(board), _cast(std::make_unique<CharacterCast>(scene, animations))
{
    _root = &scene.CreateNode("Characters");
    _root->SetLayer(CharacterLayer);

    engine::Node& cameraNode = scene.CreateNode("Character Camera", _root);
    cameraNode.SetPosition(CharacterCameraAt);
    _camera = &cameraNode.Add<engine::Camera>();
    _camera->fieldOfView = 30.0f;
    _camera->nearClip = 1.0f;
    _camera->farClip = 40.0f;
    _camera->depth = 2.0f;  // over the interface canvas, which draws at 1
    _camera->clear = engine::CameraClear::DepthOnly;
    _camera->cullingMask = engine::Layers::Mask(engine::LayerId::Character);
    _camera->postProcessing = false;

    _canvas = board.overlayCanvas->GetNode().Parent() ? board.overlayCanvas->GetNode().Parent()->Get<engine::Canvas>() : nullptr;

    engine::RectTransform& tukoHolder = MakeWindow("Tuko Window", true, _tukoPanel);
    engine::RectTransform& ruvoHolder = MakeWindow("Ruvo Window", false, _ruvoPanel);
    _tuko = &MakeWindowCharacter(CharacterId::GoodWindow, *_tukoPanel);
    _ruvo = &MakeWindowCharacter(CharacterId::EvilWindow, *_ruvoPanel);

    // Ruvo on the board waits under the island until an intro puts him on a tile.
    engine::Node& island = board.island ? *board.island : *board.world;
    engine::Node& mount = scene.CreateNode("Ruvo On Board", &island);
    _ruvoOnBoard = &_cast->Build(CharacterId::EvilGame, mount);
    _ruvoOnBoard->GetNode().SetLocalPosition(glm::vec3(0.0f, 0.12f, 0.0f));
    _ruvoOnBoard->GetNode().SetLocalScale(glm::vec3(0.32f));
    _ruvoOnBoard->GetNode().SetLayerRecursively(static_cast<int>(engine::LayerId::Default));
    _ruvoOnBoard->GetNode().SetActive(false);

    engine::Node& hand = *_ruvo->GetNode().Find("Body/ArmR/Hand");

    // In canvas units: Ruvo steps aside below his corner, Tuko comes to the top centre.
    settings.evilWindowOutroPosition = glm::vec3(PanelMargin + 20.0f, -PanelMargin - 250.0f, 0.0f);
    settings.goodWindowOutroY = -PanelMargin - 40.0f;
    std::vector<EvilPropEntry> props = _cast->BuildProps();
    engine::ParticleSystem& shockwave = _cast->BuildShockwave(island);
    engine::Node& managerNode = scene.CreateNode("Character Manager", _root);
    _manager = &managerNode.AddWith<CharacterManager>([&](CharacterManager& m) {
        m.randomSeed = seed;
        m.characters = {_ruvoOnBoard, _ruvo, _tuko};
        m.goodWindowHolder = &tukoHolder;
        m.evilWindowHolder = &ruvoHolder;
        m.world = &island;
        m.evilPropHolder = &hand;
        m.propSpawnTarget = board.boardCenter;
        m.shockwave = &shockwave;
        m.characterCamera = _camera;
        m.worldCamera = &board.Camera();
        m.props = std::move(props);
        m.settings = &settings;
    });
}

CharacterStage::~CharacterStage() = default;

bool CharacterStage::Hits(const engine::RectTransform& panel, const Character& character, glm::vec2 screenPoint) const
{
    if (!_canvas || character.State() >= TransitionState::HideStart) {
        return false;
    }
    const std::optional<glm::vec2> local = _canvas->ScreenToLocal(panel.GetNode(), screenPoint);
    return local && panel.Contains(*local);
}

bool CharacterStage::Tap(glm::vec2 screenPoint)
{
    if (Hits(*_tukoPanel, *_tuko, screenPoint)) {
        _manager->OnGoodWindowTapped();
        return true;
    }
    if (Hits(*_ruvoPanel, *_ruvo, screenPoint)) {
        _manager->OnEvilWindowTapped();
        return true;
    }
    return false;
}

engine::RectTransform& CharacterStage::MakeWindow(const char* name, bool right, engine::RectTransform*& panel)
{
    engine::Node& holderNode = _scene.CreateNode(name, &_board.overlayCanvas->GetNode());
    auto& holder = holderNode.Add<engine::RectTransform>();
    const float x = right ? 1.0f : 0.0f;
    holder.anchorMin = holder.anchorMax = glm::vec2(x, 1.0f);
    holder.pivot = glm::vec2(x, 1.0f);
    holder.sizeDelta = PanelSize;
    holder.SetAnchoredPosition3D(glm::vec3(right ? -PanelMargin : PanelMargin, -PanelMargin, 0.0f));

    engine::Node& panelNode = _scene.CreateNode("Panel", &holderNode);
    panel = &panelNode.Add<engine::RectTransform>();
    panel->Stretch();
    auto& frame = panelNode.Add<engine::Image>();
    // Tuko's window is sea-green, Ruvo's a dusky red: who is who at a glance.
    frame.color = right ? glm::vec4(0.86f, 0.96f, 0.93f, 0.92f) : glm::vec4(0.97f, 0.86f, 0.82f, 0.92f);
    frame.type = engine::ImageType::Rounded;
    frame.cornerRadius = 22.0f;
    return holder;
}

Character& CharacterStage::MakeWindowCharacter(CharacterId id, engine::RectTransform& panel)
{
    Character& character = _cast->Build(id, *_root);
    character.GetNode().SetLayerRecursively(CharacterLayer);
    // Far above the island and outside the sun's shadow map: the windows have no shadows to take.
    for (engine::MeshRenderer* renderer : character.GetNode().GetAllInChildren<engine::MeshRenderer>(true)) {
        renderer->castShadows = false;
        renderer->receiveShadows = false;
    }
    auto& window = character.GetNode().Add<CharacterWindow>();
    window.panel = &panel;
    window.canvas = _canvas;
    window.characterCamera = _camera;
    character.GetNode().SetActive(false);
    // The panel stands while its character does, and opens and closes softly around it: the
    // character follows the panel, so it grows and shrinks with it.
    engine::Node* panelNode = &panel.GetNode();
    auto& pop = panelNode->Add<SpatialTransitionable>(&WindowPop());
    panelNode->Add<engine::AlphaGroup>();
    auto& fade = panelNode->Add<FadeGroupTransitionable>(&WindowFade(), true);
    character.transitionables = {&pop, &fade};
    panelNode->SetActive(false);
    _panelsFollow.push_back(character.StateChanged.Subscribe([panelNode](Transitionable&, TransitionState state) {
        if (state == TransitionState::ShowStart || state == TransitionState::ShowFinish) {
            panelNode->SetActive(true);
        } else if (state == TransitionState::HideFinish) {
            panelNode->SetActive(false);
        }
    }));
    return character;
}

}  // namespace tuko
