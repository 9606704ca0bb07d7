#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui/SpatialTransitionableSettings.h"
#include "ui/UIButtonSettings.h"

namespace tuko {

class UIButton;
namespace engine {
class Node;
}

// The look shared by the round buttons over the board and the hubs: they pop in, shrink away,
// and dip when pressed.
struct RoundButtonLook {
    SpatialTransitionableSettings pop;
    UIButtonSettings press;
    glm::vec4 face{0.12f, 0.2f, 0.32f, 0.88f};
    glm::vec4 ink{1.0f, 1.0f, 1.0f, 1.0f};

    static const RoundButtonLook& Default();
};

// A round button anchored to a corner of its parent (anchor (0,1) is top-left), its centre
// offset by position. The face is the only thing hit; the returned node takes the icon.
UIButton& MakeRoundButton(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float size,
                          const RoundButtonLook& look = RoundButtonLook::Default());
// The icon node of a round button made above.
engine::Node& IconOf(UIButton& button);
// A rounded rectangle drawn on the icon (no hits): a bar, a dot, a pill.
void AddShape(engine::Node& icon, glm::vec2 position, glm::vec2 size, float cornerRadius, glm::vec4 color);
// A one-line caption centred on the icon.
void AddCaption(engine::Node& icon, const std::string& text, float fontSize, glm::vec4 color);

}  // namespace tuko
