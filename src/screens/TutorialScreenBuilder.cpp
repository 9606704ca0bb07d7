/*
 * Assembles the lesson's node tree and hands its parts to the screen component. A clear full-size
 * catcher at the bottom collects presses, the instruction panel and the hint button sit in the
 * safe area, and two arrows hang on a canvas of their own. The panel's background and the arrow
 * pictures ignore touches, so presses on them can reach the catcher. The panel's place depends on
 * the window's shape and is worked out again on each update.
 */
#include "screens/TutorialScreenBuilder.h"

#include <algorithm>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/ControlsScreenBuilder.h"
#include "screens/ControlsScreenButtons.h"
#include "screens/ScreenKit.h"
#include "screens/TutorialArrow.h"
#include "screens/TutorialScreen.h"
#include "screens/TutorialSprites.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/SpatialTransitionable.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/UITouchListener.h"

namespace tuko {

using engine::Node;

namespace {

// In canvas units. MakeArrow paints the picture at twice this, 128 by 192, which leaves detail to
// spare when the canvas is scaled up.
constexpr glm::vec2 kArrowSize{64.0f, 96.0f};
// Under the characters' windows (the top 160 pixels of either corner), over the ring the raised
// camera leaves above the island.
constexpr float kWindowsBottom = 160.0f;
// In canvas units, unlike kWindowsBottom, which is in screen pixels and has to be divided by the
// canvas scale.
constexpr float kPanelGap = 6.0f;
constexpr glm::vec2 kPanelSize{520.0f, 196.0f};
constexpr glm::vec2 kSidePanelSize{420.0f, 300.0f};

// Where the instruction panel goes: across the top in portrait; in a wide window, where the
// island leaves the top no room, down the left side under Ruvo's window.
class PanelPlacement : public engine::Component {
public:
    PanelPlacement(engine::Canvas& canvas, engine::RectTransform& panel) : _canvas(canvas), _panel(panel) {}

protected:
    // Updates are asked for so that a resized or turned window moves the panel without any event
    // to tell it.
    void OnCreate() override { RequestUpdate(true); }
    void OnStart() override { Apply(); }
    void OnUpdate(float) override { Apply(); }

private:
    void Apply()
    {
        const glm::vec2 screen(_canvas.ScreenSize());
        // The floor keeps the divisions below from being by zero.
        const float scale = std::max(_canvas.ScaleFactor(), 0.0001f);
        const glm::vec2 size = screen / scale;
        // The island takes about a square of the screen's height in the middle.
        const float side = (size.x - size.y) * 0.5f;
        // At scale 2 the 160 pixels become 80 units, so the panel starts 86 units down.
        const float top = kWindowsBottom / scale + kPanelGap;
        // At 1920 by 1080 and scale 1 each side strip is 420 wide, over the limit of 336, so the
        // panel goes left. At 1080 by 1920 the strip comes out as -420 and the panel goes across
        // the top.
        if (side >= kSidePanelSize.x * 0.8f) {
            _panel.anchorMin = _panel.anchorMax = _panel.pivot = {0.0f, 1.0f};
            // The full width needs a strip of 420 plus two margins; in a narrower one the panel
            // shrinks to fit.
            _panel.sizeDelta = {std::min(kSidePanelSize.x, side - 2.0f * layout::Margin), kSidePanelSize.y};
            _panel.SetAnchoredPosition({layout::Margin, -top});
        } else {
            _panel.anchorMin = _panel.anchorMax = _panel.pivot = {0.5f, 1.0f};
            _panel.sizeDelta = kPanelSize;
            _panel.SetAnchoredPosition({0.0f, -top});
        }
    }

    engine::Canvas& _canvas;
    engine::RectTransform& _panel;
};

const FadeTransitionableSettings& PanelFade()
{
    // A local static is built once and lasts until the program ends, so the address given to the
    // component stays valid.
    static const FadeTransitionableSettings fade = [] {
        FadeTransitionableSettings s;
        s.duration = 0.35f;
        return s;
    }();
    return fade;
}

const SpatialTransitionableSettings& ArrowPop()
{
    static const SpatialTransitionableSettings pop = [] {
        SpatialTransitionableSettings s;
        s.scaleEnabled = true;
        s.scale = glm::vec3(0.0f);
        s.scaleShowDuration = 0.3f;
        s.scaleHideDuration = 0.2f;
        // The scale overshoots to 1.12 at 0.7 of the way, about 0.21 of the 0.3 seconds, then
        // settles at 1.
        s.scaleShowEase = engine::AnimationCurve({{0, 0, 0, 3.5f}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}});
        return s;
    }();
    return pop;
}

TutorialArrow& MakeArrow(Node& overlay, const char* name, bool flipped)
{
    engine::Scene& scene = overlay.GetScene();
    Node& node = scene.CreateNode(name, &overlay);
    // With no size of their own, this node and Bounce act as points to turn and move about; the
    // size belongs to the face.
    node.Add<engine::RectTransform>().sizeDelta = glm::vec2(0.0f);
    Node& bounce = scene.CreateNode("Bounce", &node);
    bounce.Add<engine::RectTransform>().sizeDelta = glm::vec2(0.0f);
    Node& face = scene.CreateNode("Face", &bounce);
    auto& rect = face.Add<engine::RectTransform>();
    rect.sizeDelta = kArrowSize;
    // The tip at the arrow's origin, the body above it.
    rect.pivot = {0.5f, 0.0f};
    auto& image = face.Add<engine::Image>();
    image.type = engine::ImageType::Sprite;
    // Painted on the first call and shared by both arrows, which differ in the flipped flag and
    // not in the picture.
    static const auto picture = PaintTutorialArrow(static_cast<int>(kArrowSize.x) * 2, static_cast<int>(kArrowSize.y) * 2);
    image.sprite = picture;
    // Otherwise the arrow could take the press meant for the tile beneath it.
    image.raycastTarget = false;
    auto& pop = face.Add<SpatialTransitionable>(&ArrowPop());
    auto& arrow = node.Add<TutorialArrow>();
    arrow.bounce = &bounce;
    arrow.face = &pop;
    arrow.flipped = flipped;
    return arrow;
}

}  // namespace

TutorialScreen& BuildTutorialScreen(ScreenKit& kit, Node& screensRoot, const TutorialScreenScene& world)
{
    engine::Scene& scene = screensRoot.GetScene();
    Node& node = kit.ScreenNode(screensRoot, "Tutorial", 12);
    Node& safe = ScreenKit::SafeArea(node);

    // Under everything else, notch and all.
    Node& catcher = scene.CreateNode("Board Touches", &node);
    catcher.Add<engine::RectTransform>().Stretch();
    catcher.Add<engine::Image>().color = glm::vec4(0.0f);
    auto& touches = catcher.Add<UITouchListener>();
    catcher.SetSiblingIndex(0);

    // The instruction panel.
    Node& panel = scene.CreateNode("Instructions", &safe);
    auto& panelRect = panel.Add<engine::RectTransform>();
    // The component keeps references, so the canvas must already be on the screen node and must
    // outlive the panel.
    panel.Add<PanelPlacement>(*node.Get<engine::Canvas>(), panelRect);
    kit.Rounded(panel, kit.style.panel, 26.0f).raycastTarget = false;
    Node& text = scene.CreateNode("Text", &panel);
    text.Add<engine::RectTransform>().Stretch({18, 18, 10, 10});
    engine::Label& label = kit.Text(text, 22.0f, kit.style.text);
    label.lineSpacing = 0.95f;
    label.verticalAlign = engine::VerticalAlign::Middle;
    label.sprites.push_back({PaintTapIcon(40), {0.0f, 0.0f, 1.0f, 1.0f}});
    panel.Add<engine::AlphaGroup>();
    auto& fade = panel.Add<FadeGroupTransitionable>(&PanelFade(), true);

    // Where the game screen has its hint button, so the lesson's button is the one players meet
    // again in every level.
    const float c = layout::Margin + layout::PlayButton * 0.5f;
    UIButton& hint = MakeRoundButton(safe, "Hint", {1.0f, 0.0f}, {-c, c}, layout::PlayButton);
    AddCaption(IconOf(hint), "<b>Hint</b>", 32.0f, RoundButtonLook::Default().ink);

    // The arrows on an overlay over the whole screen (they follow screen points).
    Node& overlay = scene.CreateNode("Arrows", &node);
    overlay.Add<engine::RectTransform>().Stretch();
    auto& overlayCanvas = overlay.Add<engine::Canvas>();
    overlayCanvas.sortingOrder = 13;
    TutorialArrow& arrow = MakeArrow(overlay, "Arrow", false);
    TutorialArrow& flipped = MakeArrow(overlay, "Arrow Flipped", true);

    return node.AddWith<TutorialScreen>([&](TutorialScreen& s) {
        // The screen holds these nodes' components as plain pointers and does not own them. Its
        // OnCreate and OnStart skip whatever is null, so an unset listener or button would leave
        // the lesson without that input.
        s._panel.Bind(&label, &fade);
        s._hintButton = &hint;
        s.overlayCanvas = &overlayCanvas;
        s._tuko = world.tuko;
        s._ruvo = world.ruvo;
        s._arrow = &arrow;
        s._arrowFlipped = &flipped;
        s._camera = world.cameraHolder;
        s.touchListener = &touches;
    });
}

}  // namespace tuko
