/*
 * Enters an enabled light in the scene's render registry, takes it out when disabled, and reads
 * its unit direction from the node.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

glm::vec3 DirectionalLight::Direction() const { return glm::normalize(GetNode().Forward()); }
void DirectionalLight::OnEnable() { GetScene().Service<RenderRegistry>().lights.Add(this); }
void DirectionalLight::OnDisable() { GetScene().Service<RenderRegistry>().lights.Remove(this); }

}  // namespace tuko::engine
