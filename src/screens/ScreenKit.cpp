/*
 * Builds the node trees that screens are made of, styled from one shared ScreenStyle. A screen
 * begins with ScreenNode, which sets up the canvas and its safe-area child; the other builders
 * hang content below a parent and return the component the caller wires up. Rect does the
 * groundwork for labels, panels, buttons and sliders, which then add graphics and transitions.
 * Child names matter, since SafeArea and Caption find their nodes again by name. At run time
 * ScreenFit refits the canvas and PressedTint darkens held buttons.
 */
#include "screens/ScreenKit.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/PointerHandler.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Slider.h"
#include "engine/platform/IPlatform.h"
#include "engine/scene/Layers.h"
#include "ui/SliderFocus.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIButton.h"
#include "ui/UIToggle.h"

namespace tuko {
namespace {

using engine::Node;

constexpr glm::vec2 kReference{540.0f, 960.0f};

// Keeps a screen readable on any window: the canvas follows the width in portrait and the
// height in landscape, and the safe-area child stays inside the platform's insets.
class ScreenFit : public engine::Component {
public:
    ScreenFit(engine::IPlatform* platform, engine::Canvas& canvas, engine::RectTransform& safeArea)
        : _platform(platform), _canvas(canvas), _safeArea(safeArea)
    {
    }

protected:
    // Window size and insets can change during play, as when a phone is turned, so Apply runs on
    // updates as well as at the start.
    void OnCreate() override { RequestUpdate(true); }
    void OnStart() override { Apply(); }
    void OnUpdate(float) override { Apply(); }

private:
    // Insets are divided by the canvas scale to get canvas units. With a top inset of 90, a bottom
    // inset of 60 and a scale of 2, the edges give 45 and 30: the height shrinks by 75 and the
    // centre moves down by 7.5, which leaves 30 free below and 45 above.
    void Apply()
    {
        const glm::ivec2 screen = _canvas.ScreenSize();
        // Set before ScaleFactor is read, because the scale follows from it. A square window
        // counts as portrait.
        _canvas.matchWidthOrHeight = screen.x > screen.y ? 1.0f : 0.0f;
        // With no platform to ask for insets, the safe area keeps filling the canvas.
        if (!_platform) {
            return;
        }
        const engine::SafeAreaInsets insets = _platform->Insets();
        // The floor keeps the divisions below finite if the scale is zero.
        const float scale = std::max(_canvas.ScaleFactor(), 0.0001f);
        const glm::vec2 lowerLeft = glm::vec2(static_cast<float>(insets.left), static_cast<float>(insets.bottom)) / scale;
        const glm::vec2 upperRight = glm::vec2(static_cast<float>(insets.right), static_cast<float>(insets.top)) / scale;
        _safeArea.sizeDelta = -(lowerLeft + upperRight);
        _safeArea.SetAnchoredPosition((lowerLeft - upperRight) * 0.5f);
    }

    engine::IPlatform* _platform;
    engine::Canvas& _canvas;
    engine::RectTransform& _safeArea;
};

// The pressed look of a button: its face darkens while a pointer holds it down.
class PressedTint : public engine::Cloneable<PressedTint, engine::PointerHandler> {
public:
    explicit PressedTint(engine::Image* face = nullptr)
        : Cloneable(engine::PointerDown | engine::PointerUp), _face(face)
    {
    }
    // Only the face is carried over, so a clone starts unpressed; OnCloned then maps the pointer
    // to the clone's own face.
    PressedTint(const PressedTint& other) : Cloneable(other), _face(other._face) {}

    void OnPointerDown(const engine::PointerData&) override
    {
        // A second press before a release must not store the dark colour as the released one, or
        // the face would stay dark. A red of 0.98 drops to about 0.76 and comes back; alpha is
        // left alone.
        if (_face && !_down) {
            _released = _face->color;
            _face->color = glm::vec4(glm::vec3(_released) * 0.78f, _released.a);
            _down = true;
        }
    }
    void OnPointerUp(const engine::PointerData&) override
    {
        if (_face && _down) {
            // Puts back the colour stored at the press, so a colour set on the face while it is
            // held is lost here.
            _face->color = _released;
            _down = false;
        }
    }

protected:
    void OnCloned(const engine::CloneMap& map) override { _face = map.Map(_face); }

private:
    engine::Image* _face;
    glm::vec4 _released{1.0f};
    bool _down = false;
};

}  // namespace

ScreenStyle::ScreenStyle()
{
    pop.scaleEnabled = true;
    pop.scale = glm::vec3(0.0f);
    pop.scaleShowDuration = 0.35f;
    pop.scaleHideDuration = 0.2f;
    // The growth passes full size, 1.12 at 70% of the time (about 0.25 s of 0.35 s), and then
    // settles at 1.
    pop.scaleShowEase = engine::AnimationCurve({{0, 0, 0, 3.5f}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}});
    pop.scaleHideEase = engine::AnimationCurve::EaseInOut();
    slide.movementEnabled = true;
    slide.applyAsAnchoredPosition = true;
    // Far enough to hide a tall panel: on a 960 high canvas the bottom edge is at -480, and a
    // centred panel 720 high starts with its top at -740.
    slide.movement = {0, -1100, 0};
    slide.movementShowDuration = 0.45f;
    slide.movementHideDuration = 0.3f;
    slide.movementShowEase = engine::AnimationCurve::EaseInOut();
    slide.movementHideEase = engine::AnimationCurve::EaseInOut();
    // Copied once pop is complete; later changes to pop do not reach story. The twist takes pop's
    // duration so that it ends together with the growth.
    story = pop;
    story.rotationEnabled = true;
    story.rotation = {0, 0, 8};
    story.rotationShowDuration = pop.scaleShowDuration;
    story.rotationShowEase = engine::AnimationCurve::EaseInOut();
    fade.duration = 0.25f;
    // The curve goes out and back, from 0 to 1 at 40% and to 0 again, so a press leaves no lasting
    // offset.
    press = UIButtonSettings({0, -6, 0}, 0.9f, 0.22f, engine::AnimationCurve({{0, 0, 0, 0}, {0.4f, 1, 0, 0}, {1, 0, 0, 0}}));
    popup = PopupPanelSettings(1.3f, engine::AnimationCurve::EaseInOut(), 0.3f, 0.3f, 0.3f);
}

ScreenKit::ScreenKit(engine::Scene& scene, engine::IPlatform* platform) : scene(scene), platform(platform) {}

Node& ScreenKit::ScreenNode(Node& root, const std::string& name, int sortingOrder)
{
    Node& node = scene.CreateNode(name, &root);
    node.SetLayer(static_cast<int>(engine::LayerId::UI));
    node.Add<engine::RectTransform>();
    auto& canvas = node.Add<engine::Canvas>();
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = kReference;
    canvas.sortingOrder = sortingOrder;
    Node& safe = Stretch(node, "SafeArea");
    // Added last, since it takes references to the canvas and to the safe area's rect, and both
    // must exist by then.
    node.Add<ScreenFit>(platform, canvas, *safe.Get<engine::RectTransform>());
    return node;
}

Node& ScreenKit::SafeArea(Node& screenNode) { return *screenNode.Find("SafeArea"); }

// Both anchors sit on one point, which makes sizeDelta the plain size of the rect, whatever the
// parent measures.
Node& ScreenKit::Rect(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position)
{
    Node& node = scene.CreateNode(name, &parent);
    node.SetLayer(static_cast<int>(engine::LayerId::UI));
    auto& rect = node.Add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return node;
}

// With the anchors on the parent's corners, sizeDelta is the difference from the parent's size:
// zero fills it, and the negative value ScreenFit sets shrinks it.
Node& ScreenKit::Stretch(Node& parent, const std::string& name)
{
    Node& node = Rect(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& rect = *node.Get<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    return node;
}

engine::Image& ScreenKit::Rounded(Node& node, glm::vec4 color, float radius)
{
    auto& image = node.Add<engine::Image>();
    image.type = engine::ImageType::Rounded;
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

engine::Label& ScreenKit::Text(Node& node, float size, glm::vec4 color, engine::TextAlign align)
{
    auto& label = node.Add<engine::Label>();
    label.fontSize = size;
    label.align = align;
    label.verticalAlign = engine::VerticalAlign::Middle;
    label.color = color;
    // Text lies over button faces and must let the pointer through to them.
    label.raycastTarget = false;
    return label;
}

TransitionableLabel& ScreenKit::Label(Node& parent, const std::string& name, float size, glm::vec2 position, glm::vec2 box, int order)
{
    Node& node = Rect(parent, name, {0.5f, 0.5f}, box, position);
    Text(node, size, style.text);
    auto& label = node.Add<TransitionableLabel>(&style.fade);
    label.showOrder = label.hideOrder = order;
    return label;
}

SpatialTransitionable& ScreenKit::Panel(Node& parent, glm::vec2 size, glm::vec2 position, int order)
{
    Node& node = Rect(parent, "Panel", {0.5f, 0.5f}, size, position);
    Rounded(node, style.panel, 28.0f).raycastTarget = false;
    auto& panel = node.Add<SpatialTransitionable>(&style.slide);
    panel.showOrder = panel.hideOrder = order;
    return panel;
}

namespace {

// Face and caption are siblings, so the face can grow from nothing without scaling the text. The
// button node itself carries no graphic; its taps land on the face image.
template <class T>
T& BuildButton(ScreenKit& kit, Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size, int order, glm::vec4 color)
{
    Node& node = kit.Rect(parent, name, {0.5f, 0.5f}, size, position);
    Node& face = kit.Rect(node, "Face", {0.5f, 0.5f}, size, {0, 0});
    // Ends are half circles up to a height of 72: a height of 60 gives a radius of 30, while 80 is
    // capped at 36.
    auto& image = kit.Rounded(face, color, std::min(size.y * 0.5f, 36.0f));
    face.Add<PressedTint>(&image);
    auto& grow = face.Add<SpatialTransitionable>(&kit.style.pop);
    Node& text = kit.Rect(node, "Caption", {0.5f, 0.5f}, {size.x - 24.0f, size.y - 8.0f}, {0, 0});
    kit.Text(text, std::min(30.0f, size.y * 0.42f), kit.style.buttonText);
    auto& caption = text.Add<TransitionableLabel>(&kit.style.fade);
    // Puts the caption a step behind the face when showing; hideOrder keeps its default.
    caption.showOrder = 1;

    auto& button = node.Add<T>();
    button.raycastable = &image;
    // A pointer into the kit's style, so the kit must outlive the button.
    button.settings = &kit.style.press;
    button.showOrder = button.hideOrder = order;
    button.transitionables = {&grow, &caption};
    return button;
}

}  // namespace

UIButton& ScreenKit::Button(Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size, int order, glm::vec4 color)
{
    return BuildButton<UIButton>(*this, parent, name, position, size, order, color);
}

UIToggle& ScreenKit::Toggle(Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size, int order)
{
    return BuildButton<UIToggle>(*this, parent, name, position, size, order, style.buttonQuiet);
}

engine::Slider& ScreenKit::Slider(Node& parent, const std::string& name, glm::vec2 position, float width)
{
    Node& node = Rect(parent, name, {0.5f, 0.5f}, {width, 64}, position);
    Node& track = Rect(node, "Track", {0.5f, 0.5f}, {width, 16}, {0, 0});
    Rounded(track, {1, 1, 1, 0.25f}, 8.0f);
    // Starts with no width at the track's left end; the slider gets this rect as fillRect to size
    // it by value.
    Node& fill = Rect(track, "Fill", {0.0f, 0.5f}, {0, 16}, {0, 0});
    Rounded(fill, style.button, 8.0f).raycastTarget = false;
    Node& handle = Rect(node, "Handle", {0.0f, 0.5f}, {52, 52}, {0, 0});
    Rounded(handle, {1, 1, 1, 1}, 26.0f).raycastTarget = false;
    // The whole row takes the pointer, so a thumb need not land on the thin track.
    Rounded(node, {0, 0, 0, 0}, 0.0f);
    auto& slider = node.Add<engine::Slider>();
    slider.fillRect = fill.Get<engine::RectTransform>();
    slider.handleRect = handle.Get<engine::RectTransform>();
    node.Add<SliderFocus>(slider);
    return slider;
}

// Works only for buttons and toggles from BuildButton, as the lookup is not checked for null.
engine::Label& ScreenKit::Caption(UIButton& button) { return *button.GetNode().Find("Caption")->Get<engine::Label>(); }

}  // namespace tuko
