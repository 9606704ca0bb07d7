/*
 * Turns a canvas panel's rectangle into a world position, scale and rotation for the character.
 * Follow measures the panel in output pixels, converts that height to world units at a fixed
 * distance from the character camera, and sets the node's whole pose, so other writes to that pose
 * last only until the next call.
 */
#include "world/characters/CharacterWindow.h"

#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace tuko {

void CharacterWindow::Follow()
{
    // Until the panel, canvas and camera are all assigned, the node keeps the pose it has.
    if (!panel || !canvas || !characterCamera) {
        return;
    }
    const glm::mat4 toScreen = canvas->LocalToOutput(panel->GetNode());
    const glm::vec2 lo = panel->RectMin();
    const glm::vec2 hi = panel->RectMax();
    const glm::vec4 bottom = toScreen * glm::vec4((lo.x + hi.x) * 0.5f, lo.y, 0.0f, 1.0f);
    const glm::vec4 top = toScreen * glm::vec4((lo.x + hi.x) * 0.5f, hi.y, 0.0f, 1.0f);
    const float pixels = glm::length(glm::vec2(top) - glm::vec2(bottom));
    // Feet a little above the panel's bottom edge, the rig filling most of it.
    const glm::vec2 feet = glm::mix(glm::vec2(bottom), glm::vec2(top), (1.0f - fill) * 0.5f);

    engine::Node& node = GetNode();
    const float screenHeight = characterCamera->PixelRect().w;
    const float unitsOnScreen = 2.0f * depth * std::tan(glm::radians(characterCamera->fieldOfView) * 0.5f);
    // At 30 degrees and depth 10 the view is about 5.36 units high, so a 150 pixel panel on a 1000
    // pixel screen gives 150 * 0.9 / 1000 * 5.36 = 0.72 units, a scale of about 0.27. A screen
    // height of zero gives scale 0 instead of a division by zero.
    const float worldHeight = screenHeight > 0.0f ? pixels * fill / screenHeight * unitsOnScreen : 0.0f;
    const float scale = worldHeight / characterHeight;
    const glm::vec3 up = characterCamera->GetNode().Up();
    // The screen point is where the soles belong; the rig's origin lies above them by soleDepth,
    // which shrinks with the scale.
    node.SetPosition(characterCamera->ScreenToWorldPoint(glm::vec3(feet, depth)) + up * (soleDepth * scale));
    node.SetLocalScale(glm::vec3(scale));
    // Facing the camera, whatever it looks at.
    node.SetRotation(characterCamera->GetNode().Rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace tuko
