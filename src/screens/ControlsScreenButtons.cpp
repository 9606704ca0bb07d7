/*
 * Makes the round buttons and what is drawn on them. MakeRoundButton nests three nodes: the outer
 * one places the button and carries the UIButton, the face inside it is drawn, hit and popped, and
 * the icon sits in the face so that it scales along. AddShape and AddCaption then fill the node
 * that IconOf finds.
 */
#include "screens/ControlsScreenButtons.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/SpatialTransitionable.h"
#include "ui/UIButton.h"

namespace tuko {

using engine::Node;

// Built on first use and kept until the program ends. Buttons hold pointers to its pop and press
// settings, so a look passed in its place must outlive the buttons made with it.
const RoundButtonLook& RoundButtonLook::Default()
{
    static const RoundButtonLook look = [] {
        RoundButtonLook l;
        l.pop.scaleEnabled = true;
        l.pop.scale = glm::vec3(0.0f);
        l.pop.scaleShowDuration = 0.3f;
        l.pop.scaleHideDuration = 0.2f;
        // Grows from nothing past full size, to 1.12 at 70% of the 0.3 seconds, then settles at 1.
        l.pop.scaleShowEase = engine::AnimationCurve({{0.0f, 0.0f, 3.0f, 3.0f}, {0.7f, 1.12f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
        l.pop.scaleHideEase = engine::AnimationCurve::EaseInOut();
        // The curve peaks at 30% and returns to 0, so a pressed button ends where it started.
        l.press = UIButtonSettings(glm::vec3(0.0f, -4.0f, 0.0f), 0.88f, 0.25f,
                                   engine::AnimationCurve({{0.0f, 0.0f, 8.0f, 8.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}));
        return l;
    }();
    return look;
}

UIButton& MakeRoundButton(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float size,
                          const RoundButtonLook& look)
{
    engine::Scene& scene = parent.GetScene();
    Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.Add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {size, size};
    rect.SetAnchoredPosition(position);

    Node& face = scene.CreateNode("Face", &node);
    face.Add<engine::RectTransform>().Stretch();
    auto& image = face.Add<engine::Image>();
    image.type = engine::ImageType::Rounded;
    // Half the side turns the square into a circle: 44 for a button 88 wide.
    image.cornerRadius = size * 0.5f;
    image.color = look.face;
    auto& pop = face.Add<SpatialTransitionable>(&look.pop);
    Node& icon = scene.CreateNode("Icon", &face);
    icon.Add<engine::RectTransform>().Stretch();

    auto& button = node.Add<UIButton>();
    button.raycastable = &image;
    button.settings = &look.press;
    button.transitionables = {&pop};
    return button;
}

// Relies on the order of creation above: the face is the button's first child and the icon the
// face's first. A node put before either would be returned instead.
Node& IconOf(UIButton& button) { return button.GetNode().Child(0).Child(0); }

void AddShape(Node& icon, glm::vec2 position, glm::vec2 size, float cornerRadius, glm::vec4 color)
{
    Node& node = icon.GetScene().CreateNode("Shape", &icon);
    auto& rect = node.Add<engine::RectTransform>();
    // Anchor and pivot are both central, so position is the offset between the two centres. The
    // pause bars, 12 wide at -10 and 10, leave a gap of 8.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    auto& image = node.Add<engine::Image>();
    image.type = engine::ImageType::Rounded;
    image.cornerRadius = cornerRadius;
    image.color = color;
    image.raycastTarget = false;
}

void AddCaption(Node& icon, const std::string& text, float fontSize, glm::vec4 color)
{
    Node& node = icon.GetScene().CreateNode("Caption", &icon);
    node.Add<engine::RectTransform>().Stretch();
    auto& label = node.Add<engine::Label>();
    label.fontSize = fontSize;
    label.align = engine::TextAlign::Center;
    label.verticalAlign = engine::VerticalAlign::Middle;
    label.color = color;
    label.raycastTarget = false;
    label.SetText(text);
}

}  // namespace tuko
