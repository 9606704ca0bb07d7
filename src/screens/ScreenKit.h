#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/PopupPanelSettings.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/UIButtonSettings.h"

namespace tuko {
namespace engine {
class IPlatform;
class Image;
class Slider;
}  // namespace engine
class SpatialTransitionable;
class TransitionableLabel;
class UIButton;
class UIToggle;

// The look every screen shares: how things pop, slide and fade, and the palette.
struct ScreenStyle {
    ScreenStyle();

    SpatialTransitionableSettings pop;    // buttons and prompts grow in with a little overshoot
    SpatialTransitionableSettings slide;  // panels rise from below
    SpatialTransitionableSettings story;  // story panels pop in with a little twist
    FadeTransitionableSettings fade;
    UIButtonSettings press;
    PopupPanelSettings popup;

    glm::vec4 panel{0.10f, 0.22f, 0.34f, 0.92f};
    glm::vec4 button{0.98f, 0.74f, 0.26f, 1.0f};
    glm::vec4 buttonQuiet{0.55f, 0.82f, 0.90f, 1.0f};
    glm::vec4 buttonText{0.18f, 0.12f, 0.08f, 1.0f};
    glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 shade{0.02f, 0.06f, 0.12f, 0.45f};  // behind popups, over the blurred world
};

// Builds the node trees of the screens on the shared style. A screen's node holds its canvas,
// laid out for a 540 x 960 portrait phone (following the width in portrait and the height in
// landscape), and a "SafeArea" child that keeps clear of notches and home bars.
class ScreenKit {
public:
    ScreenKit(engine::Scene& scene, engine::IPlatform* platform);

    engine::Scene& scene;
    engine::IPlatform* platform;
    ScreenStyle style;

    // Canvas node for a screen; sortingOrder stacks popups over screens.
    engine::Node& ScreenNode(engine::Node& root, const std::string& name, int sortingOrder);
    // The safe-area child of a screen node.
    static engine::Node& SafeArea(engine::Node& screenNode);

    engine::Node& Rect(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position);
    // Fills the parent.
    engine::Node& Stretch(engine::Node& parent, const std::string& name);
    engine::Image& Rounded(engine::Node& node, glm::vec4 color, float radius = 18.0f);
    engine::Label& Text(engine::Node& node, float size, glm::vec4 color, engine::TextAlign align = engine::TextAlign::Center);

    // A faded label; its text comes later through SetText.
    TransitionableLabel& Label(engine::Node& parent, const std::string& name, float size, glm::vec2 position, glm::vec2 box,
                               int order);
    // A rounded panel rising from below.
    SpatialTransitionable& Panel(engine::Node& parent, glm::vec2 size, glm::vec2 position, int order);
    // A button whose face grows in and darkens while pressed, with a caption fading in.
    UIButton& Button(engine::Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size, int order, glm::vec4 color);
    UIToggle& Toggle(engine::Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size, int order);
    // A 0..1 slider with a fill and a handle big enough for a thumb.
    engine::Slider& Slider(engine::Node& parent, const std::string& name, glm::vec2 position, float width);

    // The caption label of a button or toggle built here.
    static engine::Label& Caption(UIButton& button);
};

}  // namespace tuko
