/*
 * Assembles the node trees of both select screens and the hub view, then hangs a caption under
 * each world tile. BuildSelectScreens comes first, because AttachWorldHub works on the world
 * select screen it returns. Both screens receive the same scroller and the same raycaster, so
 * whatever one does to them the other finds. The panels and captions share one set of fade
 * settings.
 */
#include "progression/select/SelectScreensBuilder.h"

#include <string>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"
#include "progression/select/HubScroller.h"
#include "progression/select/ScreenPointFollower.h"
#include "progression/select/LevelSelectScreen.h"
#include "progression/select/WorldSelectScreen.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/KeyPressAnywhere.h"
#include "ui/PointerClickRelay.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/TransitionableLabel.h"

namespace tuko {
namespace {

using engine::Node;

// The settings are handed out by address, so they live in a function-local static that stays valid
// until the program ends.
const FadeTransitionableSettings& LabelFade()
{
    static const FadeTransitionableSettings fade = [] {
        FadeTransitionableSettings s;
        s.duration = 0.3f;
        return s;
    }();
    return fade;
}

Node& ScreenNode(Node& root, const char* name, int sortingOrder)
{
    Node& node = root.GetScene().CreateNode(name, &root);
    node.Add<engine::RectTransform>();
    node.Add<engine::Canvas>().sortingOrder = sortingOrder;
    return node;
}

// A rounded panel at the top or bottom of the screen with one line of text, fading as a whole.
struct Panel {
    engine::Label* label = nullptr;
    FadeGroupTransitionable* fade = nullptr;
    Node* node = nullptr;
};

// The top flag picks the edge for both anchor and pivot, so the offset is measured from that edge:
// a top panel hangs 28 units below the screen's top, a bottom one stands 40 above its foot.
Panel MakePanel(Node& parent, const char* name, bool top, glm::vec2 size, float fontSize)
{
    engine::Scene& scene = parent.GetScene();
    Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.Add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, top ? 1.0f : 0.0f};
    rect.sizeDelta = size;
    rect.SetAnchoredPosition({0.0f, top ? -28.0f : 40.0f});
    auto& image = node.Add<engine::Image>();
    image.type = engine::ImageType::Rounded;
    image.cornerRadius = 18.0f;
    image.color = {0.1f, 0.18f, 0.3f, 0.82f};
    // The panel and its text let presses through, so they reach the hub or the press catcher.
    image.raycastTarget = false;
    Node& text = scene.CreateNode("Text", &node);
    text.Add<engine::RectTransform>().Stretch({18, 18, 10, 10});
    auto& label = text.Add<engine::Label>();
    label.fontSize = fontSize;
    label.align = engine::TextAlign::Center;
    label.verticalAlign = engine::VerticalAlign::Middle;
    label.raycastTarget = false;
    node.Add<engine::AlphaGroup>();
    auto& fade = node.Add<FadeGroupTransitionable>(&LabelFade(), true);
    return {&label, &fade, &node};
}

}  // namespace

SelectScreens BuildSelectScreens(Node& screensRoot, Node& viewParent, engine::Camera& camera, engine::PhysicsRaycaster& raycaster)
{
    engine::Scene& scene = screensRoot.GetScene();
    SelectScreens out;

    // The hubs pan with the scroller's node; a wide plane under them catches drags on open sea.
    Node& view = scene.CreateNode("Hub View", &viewParent);
    view.SetLayer(static_cast<int>(engine::LayerId::Hub));
    out.scroller = &view.AddWith<HubScroller>([&camera](HubScroller& s) { s.camera = &camera; });
    Node& plane = scene.CreateNode("Drag Plane", &view);
    // The raycaster's mask below admits just the Hub layer, so on another layer the plane would
    // catch no drags.
    plane.SetLayer(static_cast<int>(engine::LayerId::Hub));
    plane.SetLocalPosition({0.0f, -0.3f, 0.0f});
    plane.Add<engine::BoxCollider>(glm::vec3(400.0f, 0.2f, 400.0f));
    out.hubView = &view;
    out.worldHolder = &scene.CreateNode("World Holder", &view);
    raycaster.eventMask = engine::Layers::Mask(engine::LayerId::Hub);
    // Taps stay off until a hub has finished showing; the world select screen then switches the
    // raycaster on, and off again as it hides.
    raycaster.SetEnabled(false);

    Node& worldNode = ScreenNode(screensRoot, "World Select", 10);
    Panel title = MakePanel(worldNode, "Title", true, {420.0f, 72.0f}, 32.0f);
    title.label->SetText("<b>Choose an island</b>");
    out.worldSelect = &worldNode.AddWith<WorldSelectScreen>([&](WorldSelectScreen& s) {
        // This list starts with the title's fade, and AttachWorldHub later appends the captions to
        // it.
        s.physicsRaycaster = &raycaster;
        s.levelScroller = out.scroller;
        s.transitionables = {title.fade};
    });

    Node& levelNode = ScreenNode(screensRoot, "Level Select", 11);
    Panel progress = MakePanel(levelNode, "Progress", true, {200.0f, 72.0f}, 34.0f);
    // The tutorial's overlay: the sentence and a full-screen catcher of presses.
    Node& overlay = scene.CreateNode("Tutorial Overlay", &levelNode);
    overlay.Add<engine::RectTransform>().Stretch();
    auto& overlayCanvas = overlay.Add<engine::Canvas>();
    // 20 lies above the 10 and 11 of the two screens, which puts the tutorial in front of both.
    overlayCanvas.sortingOrder = 20;
    overlayCanvas.SetEnabled(false);
    Node& catcher = scene.CreateNode("Press Catcher", &overlay);
    catcher.Add<engine::RectTransform>().Stretch();
    // A fully transparent image shows nothing but still gives the pointer something to hit. Its
    // raycastTarget is left alone, unlike that of the panels.
    catcher.Add<engine::Image>().color = glm::vec4(0.0f);
    catcher.Add<PointerClickRelay>();  // the screen listens to it
    // Left active, the full-screen catcher would take the taps meant for the hub.
    catcher.SetActive(false);
    Panel sentence = MakePanel(overlay, "Sentence", false, {500.0f, 150.0f}, 28.0f);
    auto& level = levelNode.AddWith<LevelSelectScreen>([&](LevelSelectScreen& s) {
        s.physicsRaycaster = &raycaster;
        s.progressLabel = progress.label;
        s.progressLabelTransition = progress.fade;
        s.tutorialLabel = sentence.label;
        s.labelFade = sentence.fade;
        s.levelScroller = out.scroller;
        s.overlayCanvas = &overlayCanvas;
        s.tutorialPressListener = &catcher;
    });
    // Enter or Space moves the tutorial on as a press on the catcher does.
    catcher.Add<KeyPressAnywhere>([&level] { level.OnGameScreenPressed(); });
    out.levelSelect = &level;
    return out;
}

// The hub's tiles must already exist, since captions are made just for those present now. Every
// call appends its captions to the screen's list, so a second call for the same hub would double
// them. The followers keep references to the tile nodes and the camera, which must therefore
// outlive them.
void AttachWorldHub(SelectScreens& screens, WorldHub& hub, const engine::Camera& camera)
{
    WorldSelectScreen& screen = *screens.worldSelect;
    screen.worldHub = &hub;
    engine::Scene& scene = screen.GetScene();
    for (WorldTile* tile : hub.WorldTiles()) {
        // The caption is a child of the screen's node, so its follower finds that screen's canvas
        // and scales by it.
        Node& node = scene.CreateNode("Caption " + tile->GetNode().Name(), &screen.GetNode());
        node.Add<engine::RectTransform>().sizeDelta = {120.0f, 44.0f};
        auto& label = node.Add<engine::Label>();
        label.fontSize = 30.0f;
        label.align = engine::TextAlign::Center;
        label.verticalAlign = engine::VerticalAlign::Middle;
        label.raycastTarget = false;
        label.color = {1.0f, 1.0f, 1.0f, 1.0f};
        // Below the tile's near edge (an island's reaches further than a tile's), clear of its top.
        const auto* prism = dynamic_cast<const engine::HexPrismCollider*>(tile->meshCollider);
        // A tile with no collider, or one of another shape, falls back to 0.92; its caption then
        // sits 0.92 + 0.35 = 1.27 units from the tile's centre along negative z. The offset is
        // added in world space, so turning the tile does not move the caption.
        const float reach = prism ? prism->Radius() : 0.92f;
        node.Add<ScreenPointFollower>(tile->GetNode(), camera, glm::vec3(0.0f, 0.0f, -(reach + 0.35f)));
        // No text is set here; the tile gets the label through this pointer.
        tile->label = &node.Add<TransitionableLabel>(&LabelFade());
        screen.transitionables.push_back(tile->label);
    }
}

}  // namespace tuko
