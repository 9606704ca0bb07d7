/*
 * Builds the game screen's node tree and hands the finished pieces to a GameScreen component. An
 * invisible full-screen image with the touch listener sits lowest, and the level panel, level text
 * and round buttons go into the safe area above it. The camera, its holder and the canvas fitter
 * come in through the GameScreenScene argument and are passed on as raw pointers, so they need to
 * stay alive for as long as the screen uses them.
 */
#include "screens/GameScreenBuilder.h"

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/ControlsScreenBuilder.h"
#include "screens/ControlsScreenButtons.h"
#include "screens/GameScreen.h"
#include "screens/GameScreenSettings.h"
#include "screens/ScreenKit.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"
#include "ui/UITouchListener.h"

namespace tuko {

using engine::Node;

namespace {

const FadeTransitionableSettings& Fade()
{
    // Built on the first call and kept in a static, because the panel and the level text are both
    // given its address and not a settings object of their own.
    static const FadeTransitionableSettings fade = [] {
        FadeTransitionableSettings s;
        s.duration = 0.3f;
        return s;
    }();
    return fade;
}

// Anchors and pivot share the top middle of the parent and y grows upwards, so the distance from
// the top edge is negated: a top of 30 gives an anchored y of -30.
engine::RectTransform& TopCentre(Node& node, glm::vec2 size, float top)
{
    auto& rect = node.Add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = size;
    rect.SetAnchoredPosition({0.0f, -top});
    return rect;
}

}  // namespace

GameScreen& BuildGameScreen(ScreenKit& kit, Node& screensRoot, const GameScreenScene& world)
{
    // Static because the screen stores only a pointer to it; it holds the default values from the
    // header.
    static const GameScreenSettings settings;
    engine::Scene& scene = screensRoot.GetScene();
    Node& node = kit.ScreenNode(screensRoot, "Game", 12);
    Node& safe = ScreenKit::SafeArea(node);

    // Under everything else, so every button lies over it; it covers the whole screen, notch
    // and all.
    Node& catcher = scene.CreateNode("Board Touches", &node);
    catcher.Add<engine::RectTransform>().Stretch();
    catcher.Add<engine::Image>().color = glm::vec4(0.0f);
    auto& touches = catcher.Add<UITouchListener>();
    catcher.SetSiblingIndex(0);

    // The level panel: "world-level" over a row of six marks.
    const glm::vec2 panelSize{200.0f, 100.0f};
    Node& panel = scene.CreateNode("Difficulty", &safe);
    TopCentre(panel, panelSize, layout::Margin);
    auto& back = panel.Add<engine::Image>();
    back.type = engine::ImageType::Rounded;
    back.cornerRadius = 20.0f;
    back.color = {0.1f, 0.18f, 0.3f, 0.82f};
    // With this off, a press on the panel is not stopped here and can reach the board's listener
    // underneath. The marks and the level text do the same.
    back.raycastTarget = false;
    panel.Add<engine::AlphaGroup>();
    auto& indicator = panel.Add<FadeGroupTransitionable>(&Fade(), true);
    std::array<engine::Image*, 6> marks{};
    for (std::size_t k = 0; k < marks.size(); ++k) {
        Node& mark = scene.CreateNode("Mark " + std::to_string(k + 1), &panel);
        auto& rect = mark.Add<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.0f};
        rect.sizeDelta = {20.0f, 20.0f};
        // Subtracting 2.5 centres the six marks: k = 0 lands at -70 and k = 5 at 70. The step of
        // 28 leaves a gap of 8 between marks 20 wide.
        rect.SetAnchoredPosition({(static_cast<float>(k) - 2.5f) * 28.0f, 14.0f});
        auto& image = mark.Add<engine::Image>();
        image.type = engine::ImageType::Rounded;
        image.cornerRadius = 10.0f;
        image.color = {0.95f, 0.45f, 0.12f, 1.0f};
        image.raycastTarget = false;
        marks[k] = &image;
    }
    // A child of the safe area and not of the panel, so the panel's alpha group does not fade it;
    // it has its own transition and can be shown or hidden separately.
    Node& text = scene.CreateNode("Level", &safe);
    TopCentre(text, {panelSize.x, 64.0f}, layout::Margin + 4.0f);
    auto& label = text.Add<engine::Label>();
    label.fontSize = 44.0f;
    label.align = engine::TextAlign::Center;
    label.verticalAlign = engine::VerticalAlign::Middle;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.raycastTarget = false;
    auto& levelLabel = text.Add<TransitionableLabel>(&Fade());

    // Distance from the safe area's edges to a button's centre: the margin plus half the button,
    // so the button's rim stops at the margin. The hint button mirrors it with a negative x.
    const float c = layout::Margin + layout::PlayButton * 0.5f;
    const glm::vec4 ink = RoundButtonLook::Default().ink;
    UIButton& eye = MakeRoundButton(safe, "Eye", {0.0f, 0.0f}, {c, c}, layout::PlayButton);
    // White, iris and glint are added from back to front. Each corner radius is half the shape's
    // height (38 gives 19, 28 gives 14, 8 gives 4), which rounds the ends fully.
    AddShape(IconOf(eye), {0.0f, 0.0f}, {68.0f, 38.0f}, 19.0f, ink);
    AddShape(IconOf(eye), {0.0f, 0.0f}, {28.0f, 28.0f}, 14.0f, {0.12f, 0.2f, 0.32f, 1.0f});
    AddShape(IconOf(eye), {5.0f, 5.0f}, {8.0f, 8.0f}, 4.0f, ink);
    UIButton& hint = MakeRoundButton(safe, "Hint", {1.0f, 0.0f}, {-c, c}, layout::PlayButton);
    AddCaption(IconOf(hint), "<b>Hint</b>", 32.0f, ink);

    UIButton* pause = world.pauseButton;
    // A button supplied by the caller wins. With neither a supplied button nor leave to make one,
    // pause stays null and the screen is given no pause button.
    if (!pause && world.ownPauseButton) {
        const float p = layout::Margin + layout::CornerButton * 0.5f;
        pause = &MakeRoundButton(safe, "Pause", {1.0f, 1.0f}, {-p, -p}, layout::CornerButton);
        for (float x : {-10.0f, 10.0f}) {
            AddShape(IconOf(*pause), {x, 0.0f}, {12.0f, 36.0f}, 4.0f, ink);
        }
        // Acts as the back key, which over the game opens the pause screen.
        pause->Pressed.SubscribeUnscoped([] {
            // The manager is looked up at each press and not captured, so a press while there is
            // none does nothing.
            if (auto* screens = UIScreenManager::Instance()) {
                screens->TryGoBack();
            }
        });
    }

    // The characters pointer is not filled in here; it stays null until other code sets it.
    return node.AddWith<GameScreen>([&](GameScreen& s) {
        s._camera = world.camera;
        s.cameraHolder = world.cameraHolder;
        s.fitToCamera = world.fitToCamera;
        s._hintButton = &hint;
        s._eyeButton = &eye;
        s.pauseButton = pause;
        s.levelLabel = &levelLabel;
        s.difficultyIndicator = &indicator;
        s.indicatorRenderers = marks;
        s.touchListener = &touches;
        s.settings = &settings;
    });
}

}  // namespace tuko
