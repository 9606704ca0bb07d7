#pragma once

#include <memory>

namespace tuko {

namespace engine {
class Texture;
}

// Pictures of the lesson, painted once in code.
// A fat yellow arrow pointing straight down, outlined dark so it reads over sea and sand; its
// tip touches the bottom edge.
std::shared_ptr<engine::Texture> PaintTutorialArrow(int width, int height);
// The tap prompt's little picture: a fingertip ring with a dot in it.
std::shared_ptr<engine::Texture> PaintTapIcon(int size);

}  // namespace tuko
