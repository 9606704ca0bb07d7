#pragma once

#include <glm/glm.hpp>

#include "engine/platform/IPlatform.h"

namespace tuko {

class CharacterStage;
class GameInterface;

namespace engine {
class Scene;
}

namespace app {

// The controls of play until the game screen takes them over: a plain "Hint" button in the
// bottom-right corner of the screen...
class HintButton {
public:
    static constexpr glm::vec2 Size{150.0f, 56.0f};
    static constexpr float Margin = 20.0f;

    explicit HintButton(engine::Scene& scene);

    static bool Contains(glm::vec2 point, glm::ivec2 screen);
};

// ...and the pointer turned into picks, swaps and a turning view: a tap is a press and release
// that stayed within a few pixels, anything further is a drag. A tap on a character's window
// goes to the character; any other tap also hurries Ruvo's intro along.
class PointerRouter {
public:
    static constexpr float DragThreshold = 10.0f;

    void Process(const engine::PointerEvent& e, GameInterface& board, CharacterStage& characters, glm::ivec2 screen);

private:
    glm::vec2 _start{0.0f};
    bool _down = false;
    bool _dragging = false;
};

}  // namespace app
}  // namespace tuko
