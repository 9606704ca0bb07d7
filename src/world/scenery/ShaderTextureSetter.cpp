/*
 * Hands the ramp texture to the scene's render settings as a global shader texture when Apply is
 * called.
 */
#include "world/scenery/ShaderTextureSetter.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Scene.h"

namespace tuko {

void ShaderTextureSetter::Apply()
{
    GetScene().Service<engine::RenderSettings>().SetGlobalTexture(engine::ShaderIds::Ramp, _rampTexture);
}

}  // namespace tuko
