#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "foundation/HexLayout.h"
#include "foundation/QuadraticBezierCurve.h"

namespace tuko {

// The curve of a water piece in its model's unturned frame: from the middle of side
// startDirection to the middle of side targetDirection (pushed out by offset, in outer radii,
// then scaled), pulled towards a middle point. Straight pieces pull towards the centre at
// hillHeight; the rest towards a corner at angle × the end distance. The ±30° cases are fixed
// corners, not relative to the start side. Sides turn clockwise seen from above, side 0 is +z.
inline QuadraticBezierCurve WaterPieceCurve(int startDirection, int targetDirection, float offset, float hillHeight,
                                            float angle, float scale)
{
    const auto yaw = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); };
    const float r = (HexLayout::Apothem + offset) * scale;  // from a side's middle
    const glm::vec3 out(0.0f, 0.0f, r);
    const glm::vec3 p0 = yaw(60.0f * static_cast<float>(startDirection)) * out;
    const glm::vec3 p2 = yaw(60.0f * static_cast<float>(targetDirection)) * out;

    const int d = targetDirection - startDirection;
    glm::vec3 p1(0.0f, hillHeight, 0.0f);
    if (d != 3) {
        float a;
        if (d == 5) {
            a = -30.0f;
        } else if (d == 4) {
            a = static_cast<float>(targetDirection + 1) * 60.0f;
        } else if (d == 1) {
            a = 30.0f;
        } else {
            a = static_cast<float>(startDirection + 1) * 60.0f;
        }
        p1 = yaw(a) * glm::vec3(0.0f, 0.0f, r * angle) + glm::vec3(0.0f, hillHeight, 0.0f);
    }
    return QuadraticBezierCurve(p0, p1, p2);
}

}  // namespace tuko
