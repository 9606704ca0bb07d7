#pragma once

namespace tuko {

class Character;
class ScreenKit;
class TutorialScreen;
namespace engine {
class Node;
}

// What the tutorial drives in the scene around it.
struct TutorialScreenScene {
    engine::Node* cameraHolder = nullptr;
    Character* tuko = nullptr;
    Character* ruvo = nullptr;
};

// The tutorial laid out for a 540 x 960 portrait phone: the instruction panel across the top,
// under the characters' windows, the hint button bottom-right where the game screen has it, the
// two arrows on an overlay of their own, and under everything a full-screen listener whose
// presses drive the lesson.
TutorialScreen& BuildTutorialScreen(ScreenKit& kit, engine::Node& screensRoot, const TutorialScreenScene& scene);

}  // namespace tuko
