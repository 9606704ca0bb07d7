#pragma once

// Conversions between our math and Bullet's; private to the physics library.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tuko::engine {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Shapes degenerate at zero scale (a tile shown from nothing); keep them tiny instead.
inline btVector3 SafeScale(const glm::vec3& s)
{
    constexpr float minimum = 1e-4f;
    const auto clampAxis = [](float v) { return std::abs(v) < minimum ? minimum : std::abs(v); };
    return {clampAxis(s.x), clampAxis(s.y), clampAxis(s.z)};
}

}  // namespace tuko::engine
